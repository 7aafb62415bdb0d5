// SPDX-License-Identifier: GPL-3.0-or-later
// The adapter's requests that evaluate and edit: evaluate and typing, setVariable, memory
// writes, goto. Every edit is a hand edit on the target's timeline.
#include "dap/DapAdapter.h"

#include "dap/DapExpression.h"
#include "dap/DapVariables.h"
#include "emulator/FormatWord.h"

#include <QJsonArray>

using namespace q5;

// Turns the client's argument texts into changes of the machine behind m_target and answers each
// request once, through Respond or Fail. Apart from typed keys, a text becomes a word through
// EvaluateExpression, with the machine and the symbols as they stand, and a text without a value
// ends the request at Fail before anything is changed. GotoTargets and Goto work as a pair: the
// first hands out an address as the id of a target, the second takes that id back and makes it the
// PC.
void DapAdapter::WriteMemory(const QJsonObject& request)
{
    const QJsonObject arguments = Arguments(request);
    const DapValue reference = EvaluateExpression(arguments.value(QLatin1String("memoryReference")).toString(),
                                                  m_target->Machine(), m_target->Assembly().Symbols);
    if (!reference.Value) return Fail(request, QStringLiteral("keine Adresse: memoryReference"));
    // Without the abort option Qt skips characters that are not Base64, and the bytes after them
    // would land at wrong addresses. Empty data decodes without an error and goes on as a write of
    // no bytes.
    const auto data = QByteArray::fromBase64Encoding(arguments.value(QLatin1String("data")).toString().toLatin1(),
                                                     QByteArray::AbortOnBase64DecodingErrors);
    if (!data) return Fail(request, QStringLiteral("data ist kein Base64"));
    // The sum is taken in 64 bits, so a position outside the address space reaches the target as
    // such: reference 0x0010 with offset -32 gives -16, not 0xFFF0. The answer carries the count
    // the target returns, not the size of the data.
    const std::int64_t written = m_target->WriteMemory(
        std::int64_t{*reference.Value} + arguments.value(QLatin1String("offset")).toInteger(0), *data);
    Respond(request, {{QStringLiteral("bytesWritten"), static_cast<qint64>(written)}});
}

// In the debug console, ":type TEXT" types TEXT into the terminal (\n in it, or a line feed,
// is Enter); the keys go in as the launch's input does, when the program runs on.
namespace {

const QString TypeCommand = QStringLiteral(":type ");

}  // namespace

void DapAdapter::Evaluate(const QJsonObject& request)
{
    const QJsonObject arguments = Arguments(request);
    const QString expression = arguments.value(QLatin1String("expression")).toString();
    // The command counts in the console only; in another context the same text is evaluated as an
    // expression and refused there.
    if (arguments.value(QLatin1String("context")).toString() == QLatin1String("repl") &&
        expression.startsWith(TypeCommand)) {
        // The two characters \n become one line feed, which KeyCodesOfText turns into 13: "ab\n"
        // gives 97, 98, 13 and is answered as 3 keys. Spaces after the command's own one are typed
        // too.
        const auto keys =
            KeyCodesOfText(expression.mid(TypeCommand.size()).replace(QLatin1String("\\n"), QLatin1String("\n")));
        if (!keys) return Fail(request, QStringLiteral("Zeichen über U+00FF tippt keine Taste"));
        m_target->Type(*keys);
        return Respond(request,
                       {{QStringLiteral("result"), QStringLiteral("%1 Tasten").arg(keys->size())},
                        {QStringLiteral("variablesReference"), 0}});
    }
    const DapValue value = EvaluateExpression(expression, m_target->Machine(), m_target->Assembly().Symbols);
    if (!value.Value) return Fail(request, value.Error);
    Respond(request,
            {{QStringLiteral("result"), DapWordText(m_target->Machine(), *value.Value)},
             {QStringLiteral("variablesReference"), 0}});
}

void DapAdapter::SetVariable(const QJsonObject& request)
{
    const QJsonObject arguments = Arguments(request);
    const QString name = arguments.value(QLatin1String("name")).toString();
    const int scope = arguments.value(QLatin1String("variablesReference")).toInt();
    if (scope != RegistersScope && scope != MmuScope && scope != DisplayScope)
        return Fail(request, QStringLiteral("nur Register, MMU und Anzeige sind hier änderbar"));
    const DapValue value = EvaluateExpression(arguments.value(QLatin1String("value")).toString(), m_target->Machine(),
                                              m_target->Assembly().Symbols);
    if (!value.Value) return Fail(request, value.Error);
    const q5::Machine& machine = m_target->Machine();
    // The answer's text is made from the word asked for, before the edit; the Carry case below
    // replaces it.
    QString shown = DapWordText(machine, *value.Value);
    if (scope == MmuScope) {
        bool isIndex = false;
        // "MMU3" gives 3. For "MMU" alone or a name without the prefix isIndex stays false, so the
        // -1 is not passed on. "MMU-1" does parse, and its refusal rests on SetMmuRegister's
        // answer.
        const int index = name.startsWith(QLatin1String("MMU")) ? name.mid(3).toInt(&isIndex) : -1;
        if (!machine.Options->MMUopt)
            return Fail(request, QStringLiteral("MMU-Register sind nur mit der Option MMU änderbar"));
        if (!isIndex || !m_target->SetMmuRegister(index, *value.Value))
            return Fail(request, QStringLiteral("nicht änderbar: ") + name);
    } else if (scope == DisplayScope) {
        m_target->SetDisplay(*value.Value);
    } else {
        if (!m_target->SetRegister(name, *value.Value)) return Fail(request, QStringLiteral("nicht änderbar: ") + name);
        // The flag is answered as 0 or 1; an entered 5 would otherwise be echoed as a word. This
        // has to follow SetRegister, as it reads the machine's flag.
        if (name == QLatin1String("Carry")) shown = QString::number(machine.Carry ? 1 : 0);
    }
    Respond(request, {{QStringLiteral("value"), shown}});
}

void DapAdapter::GotoTargets(const QJsonObject& request)
{
    const int base = m_linesStartAt1 ? 0 : 1;
    const int line = Arguments(request).value(QLatin1String("line")).toInt(0) + base;
    QJsonArray targets;
    // A line without an address is no error: the client gets an empty list.
    if (const auto address = m_target->AddressOfLine(line)) {
        const QString label = QStringLiteral("PC := ") + FormatWord(*m_target->Machine().Options, *address);
        targets.append(QJsonObject{
            {QStringLiteral("id"), *address}, {QStringLiteral("label"), label}, {QStringLiteral("line"), line - base}});
    }
    Respond(request, {{QStringLiteral("targets"), targets}});
}

void DapAdapter::Goto(const QJsonObject& request)
{
    const int target = Arguments(request).value(QLatin1String("targetId")).toInt(-1);
    // A missing id reads as -1 and ends here. The upper bound must be checked before the cast,
    // which would turn 0x10004 into 0x0004.
    if (target < 0 || target > 0xFFFF) return Fail(request, QStringLiteral("kein Sprungziel"));
    m_target->SetRegister(QStringLiteral("PC"), static_cast<Word>(target));
    Respond(request);
    // The protocol wants the answer first and then a stopped event with the reason goto, on which
    // the client fetches the new position.
    ReportStop({QStringLiteral("goto"), {}});
}

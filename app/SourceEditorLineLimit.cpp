// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/SourceEditor.h"

#include <Qsci/qsciscintilla.h>

#include <QApplication>
#include <QClipboard>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QTimer>

#include <algorithm>

// Lines stay below LongestLine, whatever puts text into them: typing, pasting by key, menu
// or middle click, dropping. Open refuses longer lines, and Scintilla lays a line out as a
// whole at every change, so a pasted line of millions of characters froze the window for
// seconds and then made a file that could not be opened again. The text is checked before
// it reaches Scintilla: its own notification before an insertion does not carry the text.

namespace {

using Sci = QsciScintillaBase;

QStringList LinesOf(const QString& text)
{
    QString unified = text;
    unified.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
    return unified.split(u'\n');
}

}  // namespace

QByteArray SourceEditor::TextRange(long from, long to) const
{
    QByteArray bytes(static_cast<qsizetype>(to - from), Qt::Uninitialized);
    if (!bytes.isEmpty()) m_scintilla->SendScintilla(Sci::SCI_GETTEXTRANGE, from, to, bytes.data());
    return bytes;
}

qsizetype SourceEditor::LongestLineWith(const QString& text) const
{
    const long from = m_scintilla->SendScintilla(Sci::SCI_GETSELECTIONSTART);
    const long to = m_scintilla->SendScintilla(Sci::SCI_GETSELECTIONEND);
    const long fromLine = m_scintilla->SendScintilla(Sci::SCI_LINEFROMPOSITION, from);
    const long toLine = m_scintilla->SendScintilla(Sci::SCI_LINEFROMPOSITION, to);
    const long lineStart = m_scintilla->SendScintilla(Sci::SCI_POSITIONFROMLINE, fromLine);
    const long lineEnd = m_scintilla->SendScintilla(Sci::SCI_GETLINEENDPOSITION, toLine);
    // UTF-8 takes at least as many bytes as UTF-16 takes units: a line short enough in
    // bytes is short enough, and only a long one is measured exactly, as Open counts.
    if ((lineEnd - lineStart) + 3 * text.size() <= LongestLine) return 0;
    const QStringList pieces = LinesOf(text);
    qsizetype longest = 0;
    for (qsizetype i = 0; i < pieces.size(); ++i) {
        qsizetype size = pieces[i].size();
        if (i == 0) size += QString::fromUtf8(TextRange(lineStart, from)).size();
        if (i == pieces.size() - 1) size += QString::fromUtf8(TextRange(to, lineEnd)).size();
        longest = std::max(longest, size);
    }
    return longest;
}

bool SourceEditor::RefuseInsertion(const QString& text)
{
    const qsizetype longest = LongestLineWith(text);
    if (longest <= LongestLine) return false;
    // Told once the key or click is handled: a message box would run inside its event.
    const int line = CaretLine();
    QTimer::singleShot(0, this, [this, line, longest] { emit InsertionRefused(line, longest); });
    return true;
}

bool SourceEditor::RefuseLongLineInput(QObject* watched, QEvent* event)
{
    if (watched == m_scintilla && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool pasteKey = key->matches(QKeySequence::Paste) ||
            key->keyCombination() == QKeyCombination(Qt::ShiftModifier, Qt::Key_Insert);
        if (pasteKey) return RefuseInsertion(QApplication::clipboard()->text());
        // Tab types a tab; Return only splits a line.
        const bool typing = !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) && !key->text().isEmpty() &&
            (key->text().at(0).isPrint() || key->text() == QStringLiteral("\t"));
        return typing && RefuseInsertion(key->text());
    }
    if (watched != m_scintilla->viewport()) return false;
    if (event->type() == QEvent::MouseButtonPress && static_cast<QMouseEvent*>(event)->button() == Qt::MiddleButton)
        return RefuseInsertion(QApplication::clipboard()->text(QClipboard::Selection));
    if (event->type() == QEvent::Drop) {
        auto* drop = static_cast<QDropEvent*>(event);
        if (!drop->mimeData()->hasText() || !RefuseInsertion(drop->mimeData()->text())) return false;
        drop->ignore();
        return true;
    }
    return false;
}

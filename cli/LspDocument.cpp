/*
 * Keeps a document's text in step with the client's edits and analyses the result.
 * ApplyContentChange turns both ends of a range into offsets with OffsetOf and replaces what lies
 * between them. Analyse has to follow, because until then Lines and Analysis describe the text
 * before the edit.
 */
#include "cli/LspDocument.h"

#include "assembler/SourceText.h"

#include <QJsonValue>

using namespace q5;

void LspDocument::Analyse(const OptionSet& options)
{
    Lines = SplitEditorLines(Text);
    // The reset matters when a document grows past the limit: the analysis of its earlier text
    // must not answer for the new one.
    if (Text.size() > MaxAnalysedCharacters)
        Analysis.reset();
    else
        Analysis = AnalyseSource(Lines, options);
}

qsizetype OffsetOf(const QString& text, std::int64_t line, std::int64_t character)
{
    qsizetype offset = 0;
    const qsizetype size = text.size();
    // Lines end at LF, CR LF or CR, as the protocol counts them.
    for (std::int64_t l = 0; l < line; ++l) {
        while (offset < size && text[offset] != u'\n' && text[offset] != u'\r') ++offset;
        if (offset >= size) return size;
        if (text[offset] == u'\r' && offset + 1 < size && text[offset + 1] == u'\n') ++offset;
        ++offset;
    }
    for (std::int64_t c = 0; c < character && offset < size && text[offset] != u'\n' && text[offset] != u'\r'; ++c)
        ++offset;
    return offset;
}

namespace {

bool ReadPosition(const QJsonValue& value, std::int64_t& line, std::int64_t& character)
{
    const QJsonObject position = value.toObject();
    const QJsonValue l = position.value(u"line");
    const QJsonValue c = position.value(u"character");
    if (!l.isDouble() || !c.isDouble() || l.toDouble() < 0 || c.toDouble() < 0) return false;
    line = l.toInteger();
    character = c.toInteger();
    return true;
}

}  // namespace

bool ApplyContentChange(QString& text, const QJsonObject& change)
{
    const QJsonValue newText = change.value(u"text");
    if (!newText.isString()) return false;
    if (!change.contains(u"range")) {
        text = newText.toString();
        return true;
    }
    const QJsonObject range = change.value(u"range").toObject();
    std::int64_t startLine = 0, startCharacter = 0, endLine = 0, endCharacter = 0;
    if (!ReadPosition(range.value(u"start"), startLine, startCharacter) ||
        !ReadPosition(range.value(u"end"), endLine, endCharacter))
        return false;
    // Both offsets are taken before the text changes. Equal offsets insert, and an empty new text
    // deletes.
    const qsizetype start = OffsetOf(text, startLine, startCharacter);
    const qsizetype end = OffsetOf(text, endLine, endCharacter);
    if (end < start) return false;
    text.replace(start, end - start, newText.toString());
    return true;
}

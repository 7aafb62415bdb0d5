// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/SourceEditor.h"

#include <Qsci/qscilexercustom.h>

#include <QFont>

// The editor's colours: Scintilla asks for the styles of the lines it is about to show, and
// the styler the editor was given answers line by line. The paper stays white on purpose:
// the line backgrounds (error line, active line, breakpoint) are markers drawn over it.
class SourceEditorLexer : public QsciLexerCustom {
    Q_OBJECT
public:
    SourceEditorLexer(const QFont& font, QObject* parent);

    void SetStyler(SourceEditor::LineStyler styler) { m_styler = std::move(styler); }

    const char* language() const override;
    QString description(int style) const override;
    void styleText(int start, int end) override;
    QColor defaultColor(int style) const override;
    QFont defaultFont(int style) const override;
    QColor defaultPaper(int style) const override;

private:
    void StyleLine(int line0);

    QFont m_font;
    SourceEditor::LineStyler m_styler;
    std::vector<StyledSpan> m_spans;
};

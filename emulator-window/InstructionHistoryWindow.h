// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "isa/Word.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <vector>

class QTableWidget;
class HistoryBeforeEdits;

namespace q5 {
struct Machine;
class SymbolTable;
}  // namespace q5

// "Verlauf": the last instructions the machine executed, newest last, with what each
// changed, read from the machine's journal. It reads the journal only when told to
// (Refresh, after a step, a stop or a back-step), never while a run goes on, so Go pays
// nothing for it. A click on a row marks that instruction's line in the editor with a mark
// of its own (the PC's line keeps its green); it goes at the next refresh and on closing.
// A double click travels back to just before that instruction. The rows hand edits took
// from the journal come before its own, each piece followed by a row naming its edit.
class InstructionHistoryWindow : public QWidget {
    Q_OBJECT
public:
    static constexpr std::size_t MostRows = 1000;

    InstructionHistoryWindow(q5::Machine& machine, QWidget* parent);

    // The labels that branch targets are shown by; read again at each refresh, since every
    // assembly changes them. May be null.
    void SetSymbols(const q5::SymbolTable* symbols);
    // The source text, so that labels read as the student wrote them.
    void SetSourceLines(std::function<QStringList()> lines) { m_sourceLines = std::move(lines); }
    // The machine's instruction count at the opening: "Nr." counts the instructions since.
    void SetOpeningCount(std::function<std::uint64_t()> count) { m_openingCount = std::move(count); }
    // The rows kept at hand edits; those up to the present position are shown. May be null.
    void SetRowsBeforeEdits(const HistoryBeforeEdits* kept) { m_kept = kept; }
    // Reads the journal again and shows its newest entries, scrolled to the last one.
    void Refresh();

signals:
    // F6 to F9 act on the emulator, as if its window had the focus.
    void FunctionKeyPressed(int key, Qt::KeyboardModifiers modifiers);
    // A double click on a row: to just before that instruction, so many instructions back.
    void TravelRequested(std::uint64_t instructionsBack);

protected:
    void hideEvent(QHideEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    struct Shown {
        q5::Word Address = 0;
        std::uint64_t Count = 0;  // the instruction count after it, 0 for an edit's row
    };
    void RowClicked(int row);
    void RowDoubleClicked(int row);

    q5::Machine& m_machine;
    const q5::SymbolTable* m_symbols = nullptr;
    std::function<QStringList()> m_sourceLines;
    std::function<std::uint64_t()> m_openingCount;
    QTableWidget* m_table = nullptr;
    const HistoryBeforeEdits* m_kept = nullptr;
    std::vector<Shown> m_rows;  // for the clicks
};

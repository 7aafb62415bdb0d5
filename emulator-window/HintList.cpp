// SPDX-License-Identifier: GPL-3.0-or-later
#include "emulator-window/HintList.h"

#include "checks/CheckSwitches.h"
#include "emulator/Machine.h"
#include "options/OptionSet.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

using namespace q5;

namespace {

// Shows the hints of the live checks in a table and ties those checks to the machine's runs.
// RunBegins hooks their observer into the machine and starts a timer that refreshes the table;
// MachineStands unhooks it and cuts the table to the hints found by the present count. Both end in
// ShowFound, which rebuilds the rows when they differ and opens the window for news. Begin starts
// over with an empty table, End hides the window.
enum Column { LineColumn, TextColumn, LinkColumn, Columns };

constexpr int RunRefreshMilliseconds = 250;
constexpr const char* AnchorProperty = "anchor";  // of a row's link: its manual section

QTableWidgetItem* Cell(const QString& text)
{
    auto* item = new QTableWidgetItem(text);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    item->setToolTip(text);
    return item;
}

}  // namespace

HintList::HintList(Machine& machine, QWidget* parent) : QWidget(parent, Qt::Window), m_machine(machine)
{
    setObjectName(QStringLiteral("HintForm"));
    setWindowTitle(QStringLiteral("Hinweise"));
    setAttribute(Qt::WA_ShowWithoutActivating);
    resize(820, 220);
    m_table = new QTableWidget(0, Columns, this);
    m_table->setObjectName(QStringLiteral("HintTable"));
    m_table->setHorizontalHeaderLabels({QStringLiteral("Zeile"), QStringLiteral("Hinweis"), QString()});
    m_table->verticalHeader()->hide();
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // A hint is a sentence or two: wrapped in its row rather than cut off at the edge.
    m_table->setWordWrap(true);
    m_table->horizontalHeader()->setSectionResizeMode(TextColumn, QHeaderView::Stretch);
    m_table->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(m_table);
    connect(m_table, &QTableWidget::cellClicked, this, [this](int row, int) { RowClicked(row); });
    connect(m_table, &QTableWidget::itemSelectionChanged, this, &HintList::ColourLinks);
    m_runTimer = new QTimer(this);
    m_runTimer->setInterval(RunRefreshMilliseconds);
    connect(m_runTimer, &QTimer::timeout, this, &HintList::RunTimerTimeout);
}

// The machine holds a plain pointer to the observer that m_checks handed out, so it is withdrawn
// before this object goes.
HintList::~HintList() { StopObserving(); }

void HintList::Begin()
{
    m_checks.Begin(m_machine);
    m_announced = 0;
    // A count of 0 empties the table and, whatever the list holds, opens no window.
    ShowFound(0);
}

void HintList::RunBegins(std::uint64_t recordedEnd)
{
    ExecutionObserver* observer = m_checks.RunBegins(m_machine, recordedEnd);
    // If the list is now shorter, the mark comes down with it. With 5 announced and 3 left, a
    // fourth hint is news (4 > 3); with the mark still at 5 it would go unannounced.
    m_announced = std::min(m_announced, m_checks.Hints().size());
    // A run the checks do not see makes the next one start over trusting (LiveChecks).
    if (!AnyCheckOn(*m_machine.Options)) return;
    // Remembered so that StopObserving can tell this observer from one set by somebody else.
    m_observer = observer;
    m_machine.Observer = observer;
    m_runTimer->start();
}

// Hand edits change state behind the checks' back, as no instruction made them; those to registers
// and memory are passed on, other events ignored.
void HintList::Recorded(TimelineEventKind kind, Word target, Word)
{
    switch (kind) {
    case TimelineEventKind::RegisterRow: m_checks.RegisterTypedIn(m_machine, target); break;
    case TimelineEventKind::MemoryWord: m_checks.WordTypedIn(m_machine, target); break;
    case TimelineEventKind::ClearRam: m_checks.RamCleared(m_machine); break;
    default: break;
    }
}

void HintList::MachineStands()
{
    StopObserving();
    m_runTimer->stop();
    // After a travel back this can be fewer hints than the list holds; the later ones stay in
    // m_checks and return to the table once the count reaches them again.
    ShowFound(m_checks.FoundBy(m_machine.Executed));
}

void HintList::StopObserving()
{
    // An observer that has replaced ours stays in place. Calling this twice does no harm, since
    // m_observer is null after the first time.
    if (m_observer && m_machine.Observer == m_observer) m_machine.Observer = nullptr;
    m_observer = nullptr;
}

void HintList::End()
{
    StopObserving();
    m_runTimer->stop();
    hide();
}

// During a run every hint found lies before the present count, which the run adds up only
// at the end of each batch.
void HintList::RunTimerTimeout() { ShowFound(m_checks.Hints().size()); }

int HintList::ShownCount() const { return static_cast<int>(m_shown.size()); }

void HintList::ShowFound(std::size_t count)
{
    const std::vector<TimedHint>& hints = m_checks.Hints();
    count = std::min(count, hints.size());
    std::vector<std::pair<Word, std::uint64_t>> shown;
    for (std::size_t i = 0; i < count; ++i) shown.emplace_back(hints[i].Hint.Address, hints[i].At);
    // A timer tick without news ends here, leaving the selected row and the scroll position alone.
    // Address and count together identify a hint.
    if (shown != m_shown) {
        m_shown = std::move(shown);
        m_table->setRowCount(static_cast<int>(count));
        m_lines.clear();
        for (std::size_t i = 0; i < count; ++i) {
            const CheckHint& hint = hints[i].Hint;
            const int row = static_cast<int>(i);
            m_table->setItem(row, LineColumn, Cell(hint.Line == NoLine ? QString() : QString::number(hint.Line)));
            m_table->setItem(row, TextColumn, Cell(QStringLiteral("Hinweis: ") + hint.Text));
            const QString anchor = QLatin1String(SwitchOf(hint.Kind).Anchor);
            auto* link = new QLabel;
            link->setProperty(AnchorProperty, anchor);
            link->setObjectName(QStringLiteral("HintLink"));
            link->setContentsMargins(4, 0, 4, 0);
            connect(link, &QLabel::linkActivated, this, &HintList::ManualSectionRequested);
            m_table->setCellWidget(row, LinkColumn, link);
            // One entry per row, NoLine included, so that RowClicked can use the row as index.
            m_lines.push_back(hint.Line);
        }
        // The labels get their text only here, so this comes before the link column is fitted to
        // its contents.
        ColourLinks();
        m_table->resizeColumnToContents(LineColumn);
        m_table->resizeColumnToContents(LinkColumn);
        emit CountChanged(ShownCount());
    }
    // Measured on the whole list, not on the rows shown: travelling back and forth over known
    // hints does not reopen a window the user has closed. With 2 announced and 3 found it opens
    // once, and the mark moves to 3.
    if (hints.size() > m_announced && count > 0) {
        m_announced = hints.size();
        if (!isVisible()) {
            // The keys stay where the student was typing: the grids, the terminal, F8.
            QWidget* active = QApplication::activeWindow();
            show();
            if (active) active->activateWindow();
        }
        m_table->scrollToBottom();
    }
}

// The link in the chosen row in the selection's text colour: the link blue on the
// selection's blue could hardly be read. A label keeps the colour its text was laid out
// with, so the colour goes into the text.
void HintList::ColourLinks()
{
    const QPalette& colours = m_table->palette();
    for (int row = 0; row < m_table->rowCount(); ++row) {
        auto* label = qobject_cast<QLabel*>(m_table->cellWidget(row, LinkColumn));
        if (!label) continue;
        // Every row is set anew, because the row that lost the selection must get its link colour
        // back.
        const bool chosen = m_table->selectionModel()->isRowSelected(row);
        const QColor colour = colours.color(chosen ? QPalette::HighlightedText : QPalette::Link);
        label->setText(QStringLiteral("<a href=\"%1\" style=\"color: %2\">Erklärung</a>")
                           .arg(label->property(AnchorProperty).toString(), colour.name()));
    }
}

void HintList::RowClicked(int row)
{
    if (row < 0 || static_cast<std::size_t>(row) >= m_lines.size()) return;
    const Word line = m_lines[static_cast<std::size_t>(row)];
    // A hint without a source line has nothing to mark in the editor.
    if (line != NoLine) m_machine.Editor->SetHistoryLine(line);
}

void HintList::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    // Relies on Qt numbering F6 to F9 consecutively. They leave as a signal, so the run controls
    // can be worked while this window has the focus.
    if (key >= Qt::Key_F6 && key <= Qt::Key_F9)
        emit FunctionKeyPressed(key, event->modifiers());
    else
        QWidget::keyPressEvent(event);
}

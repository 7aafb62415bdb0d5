// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/MainWindow.h"

#include "assembler/Assembler.h"
#include "assembler/SourceReader.h"
#include "assembler/SourceText.h"
#include "dialogs/UserDialogs.h"
#include "files/FileErrors.h"
#include "files/RecoveryFolder.h"
#include "files/SafeSave.h"

#include <QAction>
#include <QFileInfo>
#include <QLocale>

#include <algorithm>
#include <optional>
#include <utility>

using namespace q5;

// New, Open, Save, Save As and Exit. A text with changes is never dropped without the
// user's word: every path that would discard it first saves it, and stops when that fails.

namespace {

const QString SaveQuestion = QStringLiteral("Änderungen speichern?");
const QString OverwriteQuestion = QStringLiteral("Datei überschreiben?");
// Qt reads the patterns from the parentheses, separated by blanks.
const QString SourceFilter = QStringLiteral("Assembler (*.asm *.zsm);;alle (*)");
const QString DefaultSuffix = QStringLiteral("asm");
const QString NewFileName = QStringLiteral("Noname.asm");  // not "NoName": see FormCreate
const QString ReadAsWindows1252 = QStringLiteral(
    "Die Datei ist nicht durchgehend UTF-8. Zeichen, die kein gültiges UTF-8 sind, wurden als "
    "Windows-1252 (Latin-1) gelesen. Beim Speichern wird die Datei als UTF-8 geschrieben.");

// The first line longer than the editor shows: its number (1-based) and length, or nothing.
std::optional<std::pair<qsizetype, qsizetype>> FirstLongLine(const QStringList& lines)
{
    const auto tooLong = std::find_if(lines.cbegin(), lines.cend(),
                                      [](const QString& line) { return line.size() > SourceEditor::LongestLine; });
    if (tooLong == lines.cend()) return std::nullopt;
    return std::pair{tooLong - lines.cbegin() + 1, tooLong->size()};
}

QString German(qsizetype number) { return QLocale(QLocale::German).toString(number); }

}  // namespace

// A line far beyond what a source needs would freeze the editor (SourceEditor::LongestLine).
bool MainWindow::RefuseLongLines(const QString& path, const QStringList& lines)
{
    const auto longLine = FirstLongLine(lines);
    if (!longLine) return false;
    m_dialogs.Tell(
        this,
        FileMessage(path,
                    QStringLiteral("Zeile %1 ist %2 Zeichen lang; der Editor zeigt Zeilen bis "
                                   "%3 Zeichen. Die Datei wurde nicht geöffnet.")
                        .arg(German(longLine->first), German(longLine->second), German(SourceEditor::LongestLine))),
        MessageIcon::Error);
    return true;
}

void MainWindow::TellInsertionRefused(int line, qsizetype length)
{
    m_dialogs.Tell(this,
                   QStringLiteral("Der Text wurde nicht eingefügt: Zeile %1 würde %2 Zeichen lang. Der Editor nimmt "
                                  "Zeilen bis %3 Zeichen, damit jede gespeicherte Datei wieder geöffnet werden kann.")
                       .arg(German(line), German(length), German(SourceEditor::LongestLine)),
                   MessageIcon::Warning);
}

void MainWindow::ForgetAssembly()
{
    SetEmulatorEnabled(false);
    ClearErrors();
    q5::ForgetAssembly(m_assembler);
}

bool MainWindow::SaveChangesFirst()
{
    if (!Memo1->Modified()) return true;
    switch (m_dialogs.Ask(this, SaveQuestion, MessageIcon::Question, false)) {
    case Answer::Yes: return SaveWhereItBelongs();
    case Answer::No: return true;
    case Answer::Cancel: return false;  // Escape or the box closed: the command is off
    }
    return false;
}

void MainWindow::NeuClick()
{
    // The errors belong to the text: they stay while a save that failed keeps it.
    if (!SaveChangesFirst()) return;
    ForgetAssembly();
    Memo1->Clear();
    m_assembler.SourceFileName = NewFileName;
    UpdateTitle();
    Save1->setEnabled(false);
    ShowErrorList(false);
    Undo1->setEnabled(false);
    Redo1->setEnabled(false);
}

void MainWindow::Load1Click()
{
    if (!SaveChangesFirst()) return;
    ForgetAssembly();
    const QString path = m_dialogs.ChooseFileToOpen(this, m_openDirectory, SourceFilter);
    if (path.isEmpty()) return;
    OpenFile(path);
}

bool MainWindow::OpenFile(const QString& path)
{
    const SourceRead source = ReadSource(path, MaxSourceBytes, SourceKinds::RegularOnly);
    if (!source.Error.isEmpty()) {
        const QString error = source.ErrorNumber ? GermanFileError(source.ErrorNumber) : source.Error;
        m_dialogs.Tell(this, FileMessage(path, error), MessageIcon::Error);
        return false;
    }
    if (RefuseLongLines(path, source.Lines)) return false;
    const QFileInfo info(path);
    Memo1->SetLines(source.Lines);
    m_assembler.SourceFileName = info.absoluteFilePath();
    m_openDirectory = info.absolutePath();
    Save1->setEnabled(true);
    UpdateTitle();
    SetEmulatorEnabled(false);
    ShowErrorList(false);
    Undo1->setEnabled(false);
    Redo1->setEnabled(false);
    // Saving will change such bytes: the user should know before pressing Ctrl+S.
    if (source.Utf16)
        m_dialogs.Tell(this, FileMessage(path, Utf16SourceNotice), MessageIcon::Warning);
    else if (source.Windows1252)
        m_dialogs.Tell(this, FileMessage(path, ReadAsWindows1252), MessageIcon::Information);
    return true;
}

void MainWindow::Save1Click() { Save(); }

void MainWindow::Saveas1Click() { SaveAs(); }

void MainWindow::SaveButtonClick() { SaveWhereItBelongs(); }

bool MainWindow::SaveWhereItBelongs() { return Save1->isEnabled() ? Save() : SaveAs(); }

bool MainWindow::TextFitsOpen(const QString& path)
{
    // Lines joined by deleting the breaks between them may pass the limit; Open would refuse
    // the file, so it is not written.
    const auto longLine = FirstLongLine(Memo1->Lines());
    if (!longLine) return true;
    m_dialogs.Tell(
        this,
        FileMessage(path,
                    QStringLiteral("Zeile %1 ist %2 Zeichen lang; gespeichert werden Zeilen bis %3 "
                                   "Zeichen, damit die Datei wieder geöffnet werden kann. Bitte die "
                                   "Zeile teilen; die Datei auf der Platte ist unverändert")
                        .arg(German(longLine->first), German(longLine->second), German(SourceEditor::LongestLine))),
        MessageIcon::Error);
    return false;
}

bool MainWindow::Save()
{
    if (!TextFitsOpen(m_assembler.SourceFileName)) return false;
    if (const QString error = WriteSource(m_assembler.SourceFileName); !error.isEmpty()) {
        m_dialogs.Tell(this, error, MessageIcon::Error);
        return false;
    }
    Memo1->MarkSaved();
    DropRecoveryCopy();
    return true;
}

bool MainWindow::SaveAs()
{
    QString name = m_assembler.SourceFileName;
    if (!TextFitsOpen(name)) return false;
    for (;;) {
        const QString path = m_dialogs.ChooseFileToSave(this, m_openDirectory, name, SourceFilter, DefaultSuffix);
        if (path.isEmpty()) return false;
        name = path;
        if (QFileInfo::exists(path) &&
            m_dialogs.Ask(this, OverwriteQuestion, MessageIcon::Warning, false) != Answer::Yes)
            continue;
        if (const QString error = WriteSource(path); !error.isEmpty()) {
            m_dialogs.Tell(this, error, MessageIcon::Error);
            continue;
        }
        const QFileInfo info(path);
        m_assembler.SourceFileName = info.absoluteFilePath();
        m_openDirectory = info.absolutePath();
        UpdateTitle();
        Memo1->MarkSaved();
        DropRecoveryCopy();
        Save1->setEnabled(true);
        return true;
    }
}

QString MainWindow::WriteSource(const QString& path)
{
    // The text's own copy first: if the save is cut short, the new text is not lost either.
    if (Memo1->Modified()) KeepRecoveryCopy();
    const QStringList lines = Memo1->Lines();
    QByteArray bytes;
    for (const QString& line : lines) {
        bytes += line.toUtf8();
        bytes += '\n';
    }
    const SaveResult result = SaveFileSafely(path, bytes, m_recovery->BackupPath());
    return result.Saved() ? QString() : SaveFailureMessage(path, result);
}

void MainWindow::Exit1Click() { close(); }

bool MainWindow::FormCloseQuery()
{
    if (!Memo1->Modified()) return true;
    switch (m_dialogs.Ask(this, SaveQuestion, MessageIcon::Question, true)) {
    case Answer::Yes: return SaveWhereItBelongs();  // closes only when the text is safe
    case Answer::No: DropRecoveryCopy(); return true;
    case Answer::Cancel: return false;
    }
    return false;
}

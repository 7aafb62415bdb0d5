#include "app/MainWindow.h"

#include "assembler/Assembler.h"
#include "assembler/SourceReader.h"
#include "assembler/SourceText.h"
#include "dialogs/UserDialogs.h"

#include <QAction>
#include <QFileInfo>
#include <QLocale>
#include <QSaveFile>

#include <algorithm>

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

QString FileMessage(const QString& path, const QString& error)
{
    // Some of Qt's messages name the file themselves.
    return error.contains(path) ? error : path + QStringLiteral(": ") + error;
}

}  // namespace

// A line far beyond what a source needs would freeze the editor (SourceEditor::LongestLine).
bool MainWindow::RefuseLongLines(const QString& path, const QStringList& lines)
{
    const auto tooLong = std::find_if(lines.cbegin(), lines.cend(),
                                      [](const QString& line) { return line.size() > SourceEditor::LongestLine; });
    if (tooLong == lines.cend()) return false;
    const QLocale german(QLocale::German);
    m_dialogs.Tell(this,
                   FileMessage(path,
                               QStringLiteral("Zeile %1 ist %2 Zeichen lang; der Editor zeigt Zeilen bis "
                                              "%3 Zeichen. Die Datei wurde nicht geöffnet.")
                                   .arg(german.toString(tooLong - lines.cbegin() + 1), german.toString(tooLong->size()),
                                        german.toString(SourceEditor::LongestLine))),
                   MessageIcon::Error);
    return true;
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
    ForgetAssembly();
    if (!SaveChangesFirst()) return;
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
    ForgetAssembly();
    if (!SaveChangesFirst()) return;
    const QString path = m_dialogs.ChooseFileToOpen(this, m_openDirectory, SourceFilter);
    if (path.isEmpty()) return;
    OpenFile(path);
}

bool MainWindow::OpenFile(const QString& path)
{
    const SourceRead source = ReadSource(path);
    if (!source.Error.isEmpty()) {
        m_dialogs.Tell(this, FileMessage(path, source.Error), MessageIcon::Error);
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

bool MainWindow::Save()
{
    if (const QString error = WriteSource(m_assembler.SourceFileName); !error.isEmpty()) {
        m_dialogs.Tell(this, error, MessageIcon::Error);
        return false;
    }
    Memo1->MarkSaved();
    return true;
}

bool MainWindow::SaveAs()
{
    QString name = m_assembler.SourceFileName;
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
        Save1->setEnabled(true);
        return true;
    }
}

QString MainWindow::WriteSource(const QString& path) const
{
    // QSaveFile writes a temporary file beside the target and renames it only when every
    // byte is out, so a failed save leaves the old file whole. In a folder the user may not
    // write, no such file can be made; a writable file there is then written in place.
    QSaveFile file(path);
    file.setDirectWriteFallback(true);
    if (!file.open(QIODevice::WriteOnly)) return FileMessage(path, file.errorString());
    QByteArray bytes;
    for (const QString& line : Memo1->Lines()) {
        bytes += line.toUtf8();
        bytes += '\n';
    }
    if (file.write(bytes) != bytes.size()) {
        const QString error = file.errorString();
        file.cancelWriting();
        return FileMessage(path, error);
    }
    if (!file.commit()) return FileMessage(path, file.errorString());
    return QString();
}

void MainWindow::Exit1Click() { close(); }

bool MainWindow::FormCloseQuery()
{
    if (!Memo1->Modified()) return true;
    switch (m_dialogs.Ask(this, SaveQuestion, MessageIcon::Question, true)) {
    case Answer::Yes: return SaveWhereItBelongs();  // closes only when the text is safe
    case Answer::No: return true;
    case Answer::Cancel: return false;
    }
    return false;
}

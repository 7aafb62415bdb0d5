// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/UserDialogs.h"

#include "dialogs/ProgramName.h"

#include <QAbstractButton>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QUrl>

namespace {

// Implements the UserDialogs interface with Qt's message, file and print dialogs and the desktop's
// URL handler. Apart from OpenDocument, each call blocks until the user has answered and then
// translates the result into the interface's own terms. Both kinds of message box take their icon
// from BoxIcon and their caption from Title, so they look alike.
QMessageBox::Icon BoxIcon(MessageIcon icon)
{
    switch (icon) {
    case MessageIcon::None: return QMessageBox::NoIcon;
    case MessageIcon::Information: return QMessageBox::Information;
    case MessageIcon::Question: return QMessageBox::Question;
    case MessageIcon::Warning: return QMessageBox::Warning;
    case MessageIcon::Error: return QMessageBox::Critical;
    }
    // Reached only by a value outside the enumeration. With no default case, a compiler can warn
    // when a new icon is not handled above.
    return QMessageBox::NoIcon;
}

QString Title() { return ProgramName(); }

}  // namespace

Answer DesktopDialogs::Ask(QWidget* parent, const QString& text, MessageIcon icon, bool withCancel)
{
    QMessageBox box(BoxIcon(icon), Title(), text, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, parent);
    // Without its own Cancel button the box would make No the answer to Escape and to its
    // close button; a hidden Cancel takes both instead.
    box.setEscapeButton(QMessageBox::Cancel);
    if (!withCancel) box.button(QMessageBox::Cancel)->hide();
    // Whatever is neither Yes nor No ends as Cancel, the hidden button included.
    switch (box.exec()) {
    case QMessageBox::Yes: return Answer::Yes;
    case QMessageBox::No: return Answer::No;
    default: return Answer::Cancel;
    }
}

void DesktopDialogs::Tell(QWidget* parent, const QString& text, MessageIcon icon)
{
    QMessageBox box(BoxIcon(icon), Title(), text, QMessageBox::Ok, parent);
    box.exec();
}

QString DesktopDialogs::ChooseFileToOpen(QWidget* parent, const QString& directory, const QString& filter)
{
    return QFileDialog::getOpenFileName(parent, QString(), directory, filter);
}

QString DesktopDialogs::ChooseFileToSave(QWidget* parent, const QString& directory, const QString& fileName,
                                         const QString& filter, const QString& defaultSuffix)
{
    QFileDialog dialog(parent, QString(), directory, filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // Added only when the typed name has no suffix: with "txt", "list" becomes "list.txt" and
    // "list.md" stays.
    dialog.setDefaultSuffix(defaultSuffix);
    // The caller asks its own question before it overwrites a file.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    dialog.selectFile(fileName);
    // Cancelling and an empty selection both give the empty string, so the caller needs a single
    // test.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return QString();
    return dialog.selectedFiles().constFirst();
}

bool DesktopDialogs::ChoosePrinter(QWidget* parent, QPrinter& printer)
{
    // The dialog works on the caller's printer, so the accepted settings are already in it on
    // return.
    QPrintDialog dialog(&printer, parent);
    return dialog.exec() == QDialog::Accepted;
}

bool DesktopDialogs::OpenDocument(const QUrl& url) { return QDesktopServices::openUrl(url); }

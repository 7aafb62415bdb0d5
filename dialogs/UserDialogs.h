// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

class QPrinter;
class QUrl;
class QWidget;

// The icon a message box shows.
enum class MessageIcon { None, Information, Question, Warning, Error };

// The button that closed a question.
enum class Answer { Yes, No, Cancel };

// Every modal dialog and desktop hand-off the windows use goes through this one seam, so a
// test can answer them and a window never blocks a test in a nested event loop.
struct UserDialogs {
    virtual ~UserDialogs() = default;

    // A question with the buttons Yes and No, and Cancel when withCancel is set. Escape and
    // the box's close button answer Cancel, also without a Cancel button: the user has
    // chosen neither Yes nor No.
    virtual Answer Ask(QWidget* parent, const QString& text, MessageIcon icon, bool withCancel) = 0;
    // A message with an OK button.
    virtual void Tell(QWidget* parent, const QString& text, MessageIcon icon) = 0;
    // The chosen file's path, or an empty string when the dialog was cancelled. The filter
    // is in Qt's form ("Caption (*.a *.b);;Other (*)").
    virtual QString ChooseFileToOpen(QWidget* parent, const QString& directory, const QString& filter) = 0;
    virtual QString ChooseFileToSave(QWidget* parent, const QString& directory, const QString& fileName,
                                     const QString& filter, const QString& defaultSuffix) = 0;
    // Lets the user choose and set up the printer; false when cancelled.
    virtual bool ChoosePrinter(QWidget* parent, QPrinter& printer) = 0;
    // Hands a document to the desktop's default handler; false when none took it.
    virtual bool OpenDocument(const QUrl& url) = 0;
};

// The real dialogs of the desktop.
struct DesktopDialogs : UserDialogs {
    Answer Ask(QWidget* parent, const QString& text, MessageIcon icon, bool withCancel) override;
    void Tell(QWidget* parent, const QString& text, MessageIcon icon) override;
    QString ChooseFileToOpen(QWidget* parent, const QString& directory, const QString& filter) override;
    QString ChooseFileToSave(QWidget* parent, const QString& directory, const QString& fileName, const QString& filter,
                             const QString& defaultSuffix) override;
    bool ChoosePrinter(QWidget* parent, QPrinter& printer) override;
    bool OpenDocument(const QUrl& url) override;
};

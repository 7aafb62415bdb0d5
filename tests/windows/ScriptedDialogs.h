// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "dialogs/UserDialogs.h"

#include <QPrinter>
#include <QStringList>
#include <QUrl>

#include <deque>
#include <functional>

// Answers the windows' dialogs from a script and records what they showed. A question or
// file dialog with nothing left in the script answers Cancel and is noted as unexpected.
struct ScriptedDialogs : UserDialogs {
    std::deque<Answer> Answers;
    std::deque<QString> FileNames;  // an empty string cancels the file dialog
    std::function<bool(QPrinter&)> Printer = [](QPrinter&) { return false; };

    QStringList Questions;
    QStringList Messages;
    QStringList FileDialogs;  // the file name each save dialog started with, "open" for Open
    QStringList Folders;      // the folder each file dialog started in
    QList<QUrl> Documents;
    int Unexpected = 0;

    Answer Ask(QWidget*, const QString& text, MessageIcon, bool) override
    {
        Questions << text;
        if (Answers.empty()) {
            ++Unexpected;
            return Answer::Cancel;
        }
        const Answer answer = Answers.front();
        Answers.pop_front();
        return answer;
    }
    void Tell(QWidget*, const QString& text, MessageIcon) override { Messages << text; }
    QString ChooseFileToOpen(QWidget*, const QString& directory, const QString&) override
    {
        FileDialogs << QStringLiteral("open");
        Folders << directory;
        return NextFileName();
    }
    QString ChooseFileToSave(QWidget*, const QString& directory, const QString& fileName, const QString&,
                             const QString&) override
    {
        FileDialogs << fileName;
        Folders << directory;
        return NextFileName();
    }
    bool ChoosePrinter(QWidget*, QPrinter& printer) override { return Printer(printer); }
    bool OpenDocument(const QUrl& url) override
    {
        Documents << url;
        return true;
    }

private:
    QString NextFileName()
    {
        if (FileNames.empty()) {
            ++Unexpected;
            return QString();
        }
        const QString name = FileNames.front();
        FileNames.pop_front();
        return name;
    }
};

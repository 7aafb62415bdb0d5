// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/GermanTexts.h"
#include "dialogs/ProgramName.h"
#include "dialogs/UserDialogs.h"

#include <QApplication>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <functional>

// The real desktop dialogs, driven by keys and clicks once they are open: their answers,
// their title and their language.
class DesktopDialogsTest : public QObject {
    Q_OBJECT

    DesktopDialogs m_dialogs;

    // Runs the action on the modal dialog as soon as it is open.
    static void WhenOpen(std::function<void(QWidget*)> action)
    {
        // Must be called before the dialog call: that call blocks in its own event loop until the
        // dialog closes, and only a timer still gets to act inside it.
        auto* poll = new QTimer;
        poll->setInterval(10);
        // Both captures are copies because WhenOpen has returned long before the first tick. What
        // the action itself captures by reference must outlive the dialog call.
        connect(poll, &QTimer::timeout, poll, [poll, action] {
            QWidget* dialog = QApplication::activeModalWidget();
            if (!dialog || !dialog->isVisible()) return;
            // Stopped before the action runs: the action may process events, and another tick
            // would then act on the dialog a second time. deleteLater, as the timer is still
            // emitting its signal here.
            poll->stop();
            poll->deleteLater();
            action(dialog);
        });
        poll->start();
    }
    static QStringList VisibleButtons(QWidget* box)
    {
        QStringList captions;
        for (QPushButton* button : box->findChildren<QPushButton*>())
            if (button->isVisible()) captions << button->text();
        // Sorted because the order of the buttons is not under test; the expected captions are
        // sorted the same way.
        captions.sort();
        return captions;
    }

private slots:
    // The rows below find buttons by their German captions, so a missing catalogue fails here, and
    // Qt Test then skips the other tests.
    void initTestCase() { QVERIFY(UseGermanStandardTexts(*qApp)); }

    void QuestionAnswers_data()
    {
        QTest::addColumn<bool>("withCancel");
        QTest::addColumn<QString>("how");
        QTest::addColumn<int>("answer");
        QTest::newRow("Yes") << false << "&Ja" << int(Answer::Yes);
        QTest::newRow("No") << false << "&Nein" << int(Answer::No);
        // Leaving a box that shows only Yes and No must answer Cancel, not No, so that a caller
        // can tell a refusal from a dismissed question.
        QTest::newRow("Escape without Cancel") << false << "Escape" << int(Answer::Cancel);
        QTest::newRow("closed without Cancel") << false << "close" << int(Answer::Cancel);
        QTest::newRow("Escape with Cancel") << true << "Escape" << int(Answer::Cancel);
        QTest::newRow("Cancel") << true << "Abbrechen" << int(Answer::Cancel);
    }
    void QuestionAnswers()
    {
        QFETCH(bool, withCancel);
        QFETCH(QString, how);
        QFETCH(int, answer);
        QString title;
        QStringList buttons;
        WhenOpen([&](QWidget* box) {
            title = box->windowTitle();
            buttons = VisibleButtons(box);
            if (how == QLatin1String("Escape")) {
                QTest::keyClick(box, Qt::Key_Escape);
            } else if (how == QLatin1String("close")) {
                box->close();  // what the window's close button asks for
            } else {
                const QList<QPushButton*> all = box->findChildren<QPushButton*>();
                // The caption is compared with its accelerator mark, so the rows have to say "&Ja"
                // and not "Ja".
                const auto named =
                    std::find_if(all.cbegin(), all.cend(), [&](QPushButton* b) { return b->text() == how; });
                if (named != all.cend())
                    QTest::mouseClick(*named, Qt::LeftButton);
                else
                    box->close();  // the test fails on the captions; it must not hang
            }
        });
        // Ask returns only after the lambda has closed the box, so title and buttons are filled in
        // by the time they are compared.
        QCOMPARE(
            int(m_dialogs.Ask(nullptr, QStringLiteral("Änderungen speichern?"), MessageIcon::Question, withCancel)),
            answer);
        QCOMPARE(title, ProgramName());
        QStringList expected{"&Ja", "&Nein"};
        if (withCancel) expected << "Abbrechen";
        expected.sort();
        QCOMPARE(buttons, expected);
    }

    void MessageCarriesTheProgramsName()
    {
        QString title;
        QStringList buttons;
        WhenOpen([&](QWidget* box) {
            title = box->windowTitle();
            buttons = VisibleButtons(box);
            // Return presses the default button, which ends the otherwise blocking Tell.
            QTest::keyClick(box, Qt::Key_Return);
        });
        m_dialogs.Tell(nullptr, QStringLiteral("Konnte \"x\" nicht finden."), MessageIcon::Error);
        QCOMPARE(title, ProgramName());
        QCOMPARE(buttons, QStringList{QStringLiteral("OK")});
    }

    void FileDialogsSpeakGerman()
    {
        QString lookIn;
        QString title;
        WhenOpen([&](QWidget* dialog) {
            title = dialog->windowTitle();
            // The label is a child of Qt's own file dialog. If it is not found, lookIn stays empty
            // and the last comparison fails, while Escape still closes the dialog and the test
            // cannot hang.
            if (auto* label = dialog->findChild<QLabel*>(QStringLiteral("lookInLabel"))) lookIn = label->text();
            QTest::keyClick(dialog, Qt::Key_Escape);
        });
        // A cancelled choice comes back as an empty file name.
        QCOMPARE(m_dialogs.ChooseFileToOpen(nullptr, QDir::tempPath(), QStringLiteral("alle (*)")), QString());
        QCOMPARE(title, QStringLiteral("Öffnen"));
        QCOMPARE(lookIn, QStringLiteral("Suchen in:"));
    }
};

QTEST_MAIN(DesktopDialogsTest)
#include "DesktopDialogsTest.moc"

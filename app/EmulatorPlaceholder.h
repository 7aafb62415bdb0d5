#pragma once

#include <QWidget>

// Stands in for the emulator window until that window exists. It already behaves as the
// emulator window must towards the main window: it reports being opened and closed, and
// the main window locks the editor in between.
class EmulatorPlaceholder : public QWidget {
    Q_OBJECT
public:
    explicit EmulatorPlaceholder(QWidget* parent = nullptr);

signals:
    void Opened();
    void Closed();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    bool m_open = false;  // a window restored from the task bar is shown again, not opened
};

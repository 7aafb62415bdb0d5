// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "dialogs/UserDialogs.h"

#include <benchmark/benchmark.h>

#include <QApplication>

// What the window benchmarks share: no dialog may interrupt a measurement, and the windows
// run on the offscreen platform unless the caller chose another one.

struct NoDialogs : DesktopDialogs {
    void Tell(QWidget*, const QString& text, MessageIcon) override
    {
        qFatal("unexpected message: %s", qPrintable(text));
    }
    Answer Ask(QWidget*, const QString& text, MessageIcon, bool) override
    {
        qFatal("unexpected question: %s", qPrintable(text));
    }
};

// Runs the registered benchmarks inside a QApplication; returns main()'s status.
inline int RunOffscreenBenchmarks(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

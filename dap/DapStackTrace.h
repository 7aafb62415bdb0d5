// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "dap/DapCallStack.h"

#include <QJsonObject>

class DapTarget;

// The stackTrace answer: the innermost frame where the PC stands, then one frame per open
// call at its JSR or BSRI, each named after its subroutine's label (the outermost after the
// source file), with the lines as the client counts them.
QJsonObject DapStackTraceBody(const DapTarget& target, const DapCalls& calls, const QJsonObject& arguments,
                              const QJsonObject& source, bool linesStartAt1);

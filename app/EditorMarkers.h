// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The editor's marker numbers, shared by its set-up (what each looks like, which gutter column
// shows it) and its operations. Scintilla keeps 25..31 for folding, so the line colours
// use 4..24.
constexpr int ErrorMarkerNumber = 0;       // the marks column: a red sign per error entry
constexpr int ModifiedMarkerNumber = 1;    // the change bar: changed since the last save
constexpr int SavedMarkerNumber = 2;       // the change bar: changed, then saved
constexpr int BreakpointMarkerNumber = 3;  // the marks column: a red dot per further breakpoint
constexpr int FirstBackgroundMarker = 4;
constexpr int LastBackgroundMarker = 24;

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QJsonArray>
#include <QString>

// Applies the contentChanges of one didChange in their order, each to the text the ones
// before it left, as ApplyContentChange would one after the other. A run of changes that
// goes down the text (each on a line below the one before, as clients send a multi-cursor
// edit) or up it (each before the one before) is applied in a single pass over the text
// instead of a rescan per change. Returns how many changes were malformed and ignored.
int ApplyContentChanges(QString& text, const QJsonArray& changes);

// SPDX-License-Identifier: GPL-3.0-or-later
#include "checks/CheckHint.h"

#include <array>
#include <utility>

namespace q5 {

namespace {

// Translates check kinds to their written names and back through one table, so both directions
// agree. A new kind needs a row here and a larger array size, placed in enum order because the
// name list follows the rows.
const std::array<std::pair<CheckKind, const char*>, 7> Names = {{
    {CheckKind::UnwrittenRegister, "unwrittenRegister"},
    {CheckKind::UnwrittenRam, "unwrittenRam"},
    {CheckKind::InterruptHandler, "interruptHandler"},
    {CheckKind::Return, "return"},
    {CheckKind::CodeWords, "codeWords"},
    {CheckKind::Stack, "stack"},
    {CheckKind::WaitLoop, "waitLoop"},
}};

}  // namespace

QStringList CheckKindNames()
{
    QStringList names;
    for (const auto& [kind, name] : Names) names << QLatin1String(name);
    return names;
}

QString CheckKindName(CheckKind kind)
{
    for (const auto& [named, name] : Names)
        if (named == kind) return QLatin1String(name);
    return QString();
}

std::optional<CheckKind> CheckKindNamed(const QString& name)
{
    // The comparison is case-sensitive: "WaitLoop" finds nothing and gives nullopt.
    for (const auto& [kind, named] : Names)
        if (name == QLatin1String(named)) return kind;
    return std::nullopt;
}

}  // namespace q5

#pragma once

#include <QStringList>

struct Assembler;
struct OptionSet;

// Encodes every line into the code list, lists it, and records its errors.
void Pass2(Assembler& assembler, const QStringList& lines, const OptionSet& options);

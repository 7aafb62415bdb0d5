// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <cstdint>

namespace q5 {

struct Assembler;

// The listing lines pass 2 writes, each only while the listing is open. Every line starts
// with the source line number in four columns; the text is the source line as written.
void ListCodeLine(Assembler& assembler, std::int64_t address, std::int64_t word, const QString& text);
void ListErrorLine(Assembler& assembler, const QString& text);  // "???1"
void ListPlainLine(Assembler& assembler, const QString& text);
void ListAddressLine(Assembler& assembler, const QString& text);  // the location counter
void ListOriginLine(Assembler& assembler, const QString& text);   // the new counter
void ListValueLine(Assembler& assembler, std::int64_t value, const QString& text);
void ListBlockLine(Assembler& assembler, const QString& text);
void ListOperandErrorLine(Assembler& assembler, const QString& text);   // "???2"
void ListMnemonicErrorLine(Assembler& assembler, const QString& text);  // "???3"

// Appends the error banner (after errors) and the sorted label and equate section.
void WriteSymbolListing(Assembler& assembler);

// Right-aligns text in a field of the given width; longer text stays whole.
QString RightAligned(const QString& text, int width);

}  // namespace q5

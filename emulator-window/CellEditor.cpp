// SPDX-License-Identifier: GPL-3.0-or-later
#include "emulator-window/CellEditor.h"

#include <QKeyEvent>

namespace {

// A line edit for a short number that filters typed characters through Accepts and records typing
// in m_typed and the Enter key in m_enter. Keys without printable text and Ctrl shortcuts go on to
// QLineEdit unfiltered.
constexpr int CellTextLength = 6;

}  // namespace

CellEditor::CellEditor(bool acceptsMinus, QWidget* parent) : QLineEdit(parent), m_acceptsMinus(acceptsMinus)
{
    // Six characters just hold "0xFFFF" or "-32768".
    setMaxLength(CellTextLength);
    setFrame(false);
}

bool CellEditor::Accepts(QChar character, bool acceptsMinus)
{
    const char16_t c = character.unicode();
    return (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'F') || (c >= u'a' && c <= u'f') || c == u'x' || c == u'X' ||
        c == u'$' || c == u'\b' || (acceptsMinus && c == u'-');
}

void CellEditor::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) m_enter = true;
    if (event->key() == Qt::Key_Backspace) {
        m_typed = true;
        QLineEdit::keyPressEvent(event);
        return;
    }
    const QString text = event->text();
    if (text.isEmpty() || !text[0].isPrint() || (event->modifiers() & Qt::ControlModifier)) {
        QLineEdit::keyPressEvent(event);  // caret keys, Enter, Escape, shortcuts
        return;
    }
    // Accepted even when the character is refused below, so the key does not travel on to the
    // parent widget.
    event->accept();
    if (text.size() != 1 || !Accepts(text[0], m_acceptsMinus)) return;
    m_typed = true;
    const char16_t c = text[0].unicode();
    // Only a to f are capitalised; x stays as typed, so "0xab" becomes "0xAB".
    insert(c >= u'a' && c <= u'f' ? text.toUpper() : text);
}

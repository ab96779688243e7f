#pragma once

#include <QtCore/QString>

#include <functional>

class TapArea;
class QWidget;

// The small accent-coloured glyph buttons of the repetition rows (decrement, increment, add): the
// glyph centred in a tap area that takes the keyboard focus away from text fields before it acts.
namespace repetition_buttons {

constexpr char16_t minusGlyph = 0xE841;
constexpr char16_t plusGlyph = 0xE842;

TapArea *glyphButton(char16_t glyph, const QString &accessibleName, std::function<void()> onTap);

} // namespace repetition_buttons

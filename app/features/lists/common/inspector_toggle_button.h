#pragma once

#include <QtWidgets/QAbstractButton>

// The header button of an opened object's list that shows and hides the inspector panel: glyph
// 0xE861 while the panel is shown, 0xE860 while it is hidden.
class InspectorToggleButton : public QAbstractButton
{
    Q_OBJECT

public:
    static constexpr int buttonSize = 26;
    static constexpr char16_t shownGlyph = 0xE861;
    static constexpr char16_t hiddenGlyph = 0xE860;

    explicit InspectorToggleButton(bool inspectorShown, QWidget *parent = nullptr);

    bool isInspectorShown() const { return m_shown; }
    void setInspectorShown(bool shown);
    QChar glyph() const { return QChar(m_shown ? shownGlyph : hiddenGlyph); }

    QSize sizeHint() const override { return { buttonSize, buttonSize }; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    bool m_shown;
};

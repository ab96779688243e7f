#pragma once

#include "core/domain/model/repetition.h"

#include <QtWidgets/QWidget>

#include <optional>

class ElidedLabel;
class GlyphView;
class TapArea;

// The kind row of the repetition editor: the kind's title, or "create_repetition" while the task
// does not repeat, in semibold, and at its end the add glyph (no rule) or the edit glyph in the
// accent colour. A tap opens the kind dialog on the current kind; the chosen kind is reported
// through `typeChosen` (none for "dont_repeat").
class TypeSelector : public QWidget
{
    Q_OBJECT

public:
    explicit TypeSelector(QWidget *parent = nullptr);

    // The title shown (none: the task does not repeat) and the kind the dialog marks as current.
    void setType(const std::optional<QString> &typeTitle, std::optional<RepetitionType> currentType);

    QString titleText() const;
    QChar glyph() const;
    TapArea *tapArea() const { return m_area; }

Q_SIGNALS:
    void typeChosen(std::optional<RepetitionType> type);

private:
    void openDialog();

    std::optional<RepetitionType> m_current;
    ElidedLabel *m_title;
    GlyphView *m_glyph;
    TapArea *m_area;
};

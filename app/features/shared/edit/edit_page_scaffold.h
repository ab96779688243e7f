#pragma once

#include <QtWidgets/QWidget>

#include <functional>

class QVFilledButton;
class ShrinkingLabel;

// The editor page: a bar 76 high with a line below it and the body filling the rest. The bar holds
// the cancel button and the "ESC" hint on the left, the title in the middle (one line, shrinking
// from 16 down to 10 to fit, then cut) and the "CTRL + S" hint and the save button on the right.
//
// The save button runs the save action. The cancel button runs `hideKeyboardAndClose`. A press on
// the body that no input field takes releases the field's focus.
class EditPageScaffold : public QWidget
{
    Q_OBJECT

public:
    static constexpr int barHeight = 76;
    static constexpr int closeDelayMs = 300;
    static constexpr qreal titleSize = 16;
    static constexpr qreal minimumTitleSize = 10;

    EditPageScaffold(const QString &title, QWidget *body, std::function<void()> saveAction,
                     QWidget *parent = nullptr);

    // Takes the focus away from whatever holds it and, 300 ms later, closes the route (the editor's
    // panel) that holds this page, without saving. Repeated calls close it once.
    void hideKeyboardAndClose();
    // Whether `hideKeyboardAndClose` has run (the page closes without saving).
    bool isClosing() const { return m_closing; }
    // Moves the keyboard focus from the field inside the page that holds it to the page itself, so
    // that no field has it while the editor keeps its keys (Tab, Esc, the editor's shortcuts).
    void releaseFieldFocus();

    void setTitle(const QString &title);
    QWidget *body() const { return m_body; }
    ShrinkingLabel *titleLabel() const { return m_title; }
    QVFilledButton *cancelButton() const { return m_cancel; }
    QVFilledButton *saveButton() const { return m_save; }

protected:
    void mousePressEvent(QMouseEvent *event) override;

private:
    void applyTheme();

    QWidget *m_body;
    std::function<void()> m_saveAction;
    ShrinkingLabel *m_title;
    QVFilledButton *m_cancel;
    QVFilledButton *m_save;
    bool m_closing = false;
};

#pragma once

#include <QtGui/QColor>
#include <QtWidgets/QWidget>

#include <functional>
#include <optional>

class QKeyEvent;
class QPlainTextEdit;
class TapArea;

// The assistant's request field: grows from one line to five, then scrolls; a send arrow at its
// top-right corner; Enter sends and Shift+Enter breaks the line. Every change of the text gets
// an upper-case first letter. The field never clears itself.
class AiInputField : public QWidget
{
    Q_OBJECT

public:
    // Called with the field, its untrimmed text and its editor.
    using SendCallback = std::function<void(QWidget *context, QString text, QPlainTextEdit *controller)>;

    AiInputField(std::optional<QColor> background, std::optional<QString> hint, bool enabled,
                 SendCallback onSend, QWidget *parent = nullptr);

    QPlainTextEdit *editor() const { return m_editor; }
    TapArea *sendButton() const { return m_send; }
    QString text() const;

    // The text survives a change of these.
    void setInputEnabled(bool enabled);
    void setHint(std::optional<QString> hint);

    // Runs the send rule: nothing for a blank text, else the callback.
    void send();

    // Whether the key handler takes `event` (and sends): a plain press of the main Enter key.
    static bool isSendKey(const QKeyEvent &event);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void applyFormatter();
    void updateHeight();

    QPlainTextEdit *m_editor;
    TapArea *m_send;
    SendCallback m_onSend;
    bool m_enabled = true;
    bool m_formatting = false;
};

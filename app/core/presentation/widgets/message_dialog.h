#pragma once

#include "core/presentation/widgets/choice_dialog.h"

#include <QtGui/QColor>

#include <optional>

class MDButton;
class QLabel;
class QScrollArea;

// The card of the message dialogs: an optional picture, a title, a message and the buttons one
// below the other. A button runs its action and closes the dialog; Esc closes it without an
// action; Enter acts as the first primary button (a dialog without one ignores Enter).
class MessageDialog : public ChoiceDialog
{
    Q_OBJECT

public:
    struct Options
    {
        QString iconName; // asset path of a vector picture
        QString imagePath; // asset path of a raster picture
        std::optional<QColor> titleColor;
        std::optional<Qt::Alignment> messageAlign;
    };

    MessageDialog(const QString &title, const QString &message, const QList<MDButtonInfo> &buttons,
                  const Options &options, QWidget *parent = nullptr);

    QList<MDButton *> buttons() const { return m_buttons; }
    QString title() const;
    QString message() const;
    // Whether a picture is shown above the title.
    bool hasPicture() const { return m_hasPicture; }

    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void applyTheme();

    QList<MDButton *> m_buttons;
    Options m_options;
    QLabel *m_title;
    QLabel *m_message;
    QWidget *m_content;
    QScrollArea *m_scroll = nullptr;
    bool m_hasPicture = false;
};

#pragma once

#include "core/presentation/widgets/text_style.h"

#include <QtCore/QMargins>
#include <QtWidgets/QWidget>

#include <optional>

class QLabel;

// The caption line above an editor row: left-aligned, by default bold in the accent colour.
class EditHeader : public QWidget
{
    Q_OBJECT

public:
    static QMargins defaultPadding() { return QMargins(4, 16, 4, 8); }

    explicit EditHeader(const QString &caption, std::optional<TextStyle> style = std::nullopt,
                        std::optional<QMargins> padding = std::nullopt, QWidget *parent = nullptr);

    QString caption() const;
    void setCaption(const QString &caption);

private:
    QLabel *m_label;
};

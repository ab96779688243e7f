#pragma once

#include "core/presentation/desktop/desktop_icons.h"

#include <QtWidgets/QWidget>

#include <optional>

class QLabel;
class RoundedButton;

// What an empty object list shows: an optional icon, a title, a description of what the list is
// for and a button that opens the list's help article.
class ListPlaceholder : public QWidget
{
    Q_OBJECT

public:
    ListPlaceholder(QString title, QString description, QString link,
                    std::optional<DesktopIcon> icon = std::nullopt, QWidget *parent = nullptr);

    const QString &link() const { return m_link; }
    QLabel *titleLabel() const { return m_title; }
    QLabel *descriptionLabel() const { return m_description; }
    RoundedButton *learnMoreButton() const { return m_button; }
    bool hasIcon() const { return m_icon != nullptr; }

private:
    void applyTheme();

    QString m_link;
    QWidget *m_icon = nullptr;
    QLabel *m_title;
    QLabel *m_description;
    RoundedButton *m_button;
};

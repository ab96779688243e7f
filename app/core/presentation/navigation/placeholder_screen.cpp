#include "core/presentation/navigation/placeholder_screen.h"

#include <QtWidgets/QLabel>
#include <QtWidgets/QVBoxLayout>

PlaceholderScreen::PlaceholderScreen(const QString &routeName, const QString &location, QWidget *parent)
    : QWidget(parent)
    , m_routeName(routeName)
{
    setObjectName(QStringLiteral("PlaceholderScreen"));
    auto *layout = new QVBoxLayout(this);
    layout->addStretch();
    auto *title = new QLabel(routeName, this);
    title->setAlignment(Qt::AlignCenter);
    QFont font = title->font();
    font.setPixelSize(22);
    font.setWeight(QFont::Bold);
    title->setFont(font);
    layout->addWidget(title);
    auto *path = new QLabel(location, this);
    path->setAlignment(Qt::AlignCenter);
    path->setForegroundRole(QPalette::PlaceholderText);
    path->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(path);
    layout->addStretch();
}

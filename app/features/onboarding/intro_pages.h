#pragma once

#include <QtWidgets/QWidget>

#include <functional>

class PageButton;

// The layout the four presenting pages share: title, text, picture and button, centred on the
// dark background. The picture is the file of the interface language ("_ru" or "_en") and of the
// colour theme (the light theme's files end in "_light").
class IntroPage : public QWidget
{
    Q_OBJECT

public:
    struct Content
    {
        const char *titleKey;
        const char *textKey;
        // The picture's name without the language ending, under assets/images/onboarding/.
        const char *picture;
        int pictureMaxWidth;
        const char *buttonKey;
        bool framedPicture = false;
    };

    IntroPage(const Content &content, std::function<void()> onButton, QWidget *parent = nullptr);

    PageButton *button() const { return m_button; }
    // The resource path of the picture shown for `locale` in the dark or the light theme.
    static QString picturePath(const QString &picture, const QString &locale, bool dark = true);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    PageButton *m_button;
    bool m_backdrop;
};

class SystemPrinciplePage : public IntroPage
{
    Q_OBJECT
public:
    explicit SystemPrinciplePage(std::function<void()> onButton, QWidget *parent = nullptr);
};

class OrganizeAnythingPage : public IntroPage
{
    Q_OBJECT
public:
    explicit OrganizeAnythingPage(std::function<void()> onButton, QWidget *parent = nullptr);
};

class TimeTrackerPage : public IntroPage
{
    Q_OBJECT
public:
    explicit TimeTrackerPage(std::function<void()> onButton, QWidget *parent = nullptr);
};

class AiPage : public IntroPage
{
    Q_OBJECT
public:
    explicit AiPage(std::function<void()> onButton, QWidget *parent = nullptr);
};

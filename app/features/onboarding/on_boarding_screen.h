#pragma once

#include "features/onboarding/onboarding_dependencies.h"

#include <QtWidgets/QWidget>

class PageDots;
class PollBloc;
class QVariantAnimation;

// The first start's pager: the poll, then four pages that present the program, with page dots
// below. Pages move with their buttons, the dots, Left/Right, a sideways drag and (backwards) a
// back request (Alt+Left, the mouse's back button), which does nothing on the first page. The
// last page's button ends the onboarding and opens the daily plan.
class OnBoardingScreen : public QWidget
{
    Q_OBJECT

public:
    static constexpr int pageCount = 5;
    static constexpr int slideMs = 350;

    explicit OnBoardingScreen(OnboardingDependencies services, QWidget *parent = nullptr);
    ~OnBoardingScreen() override;

    int currentPage() const { return m_current; }
    // Moves to `index`, limited to the first and last page, animating the slide.
    void animateToPage(int index);
    void nextPage() { animateToPage(m_current + 1); }
    void previousPage() { animateToPage(m_current - 1); }
    // A back request of the system: the previous page; nothing on the first.
    void handleBack();

    PollBloc *pollBloc() const { return m_pollBloc; }
    QWidget *page(int index) const { return m_pages.value(index); }
    PageDots *dots() const { return m_dots; }

protected:
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void onIntroEnd();
    void layoutPages();
    void setOffset(qreal offset);
    void settle(int index);
    void focusPage();

    OnboardingDependencies m_services;
    PollBloc *m_pollBloc;
    QWidget *m_viewport;
    QList<QWidget *> m_pages;
    PageDots *m_dots;
    QVariantAnimation *m_slide;
    // The horizontal scroll position in page widths.
    qreal m_offset = 0;
    int m_current = 0;
    bool m_ended = false;
    // Dragging: where the press was and the offset then.
    std::optional<QPointF> m_dragStart;
    qreal m_dragOffset = 0;
    bool m_dragging = false;
};

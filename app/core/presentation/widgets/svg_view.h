#pragma once

#include <QtWidgets/QWidget>

#include <optional>

class QSvgRenderer;

enum class BoxFit { contain, cover, fill };

// A vector picture drawn at a width and height with a fit.
class SvgView : public QWidget
{
    Q_OBJECT

public:
    explicit SvgView(const QString &assetPath, std::optional<int> width = std::nullopt,
                     std::optional<int> height = std::nullopt, BoxFit fit = BoxFit::contain,
                     QWidget *parent = nullptr);

    bool isValid() const;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QSvgRenderer *m_renderer;
    BoxFit m_fit;
};

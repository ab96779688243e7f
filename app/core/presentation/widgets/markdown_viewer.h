#pragma once

#include <QtWidgets/QTextBrowser>

#include <functional>
#include <memory>

class CodeField;
class MarkdownDocument;

// Shows a markdown text as selectable rich text (see `MarkdownDocument`), as tall as its content.
// Code blocks sit on a rounded card with their language and a copy button; source tags call the
// source-tap callback when there is one; links open outside the application.
class MarkdownViewer : public QTextBrowser
{
    Q_OBJECT

public:
    using SourceTap = std::function<void(QWidget *context, const QString &number)>;

    explicit MarkdownViewer(const QString &markdown, SourceTap onSourceTap = {}, QWidget *parent = nullptr);

    void setMarkdownText(const QString &markdown);
    // Shows a document of `markdown` built elsewhere (see MarkdownDocument::buildInBackground)
    // instead of building one here.
    void showDocument(std::shared_ptr<MarkdownDocument> document, const QString &markdown);
    MarkdownDocument *markdownDocument() const { return m_document; }
    const QList<CodeField *> &codeFields() const { return m_codeFields; }

    // Where the copy button of code block `index` is, in viewport coordinates.
    QRect copyButtonRect(int index) const;
    // The viewport point at the centre of the first source tag numbered `number`.
    std::optional<QPoint> sourceTagPoint(int number) const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void rebuild();
    void adoptDocument();
    void applyPalette();
    void makeCodeFields();
    QRectF lineRect(int blockNumber, bool firstLine) const;
    QRectF cardRect(int index) const;
    qreal dividerY(int index) const;
    std::optional<int> sourceTagUnder(const QPoint &viewportPosition) const;
    int copyButtonAt(const QPoint &viewportPosition) const;
    QPointF scrollOffset() const;

    QString m_markdown;
    SourceTap m_onSourceTap;
    MarkdownDocument *m_document;
    std::shared_ptr<MarkdownDocument> m_shown; // a document built elsewhere, while shown
    bool m_adoptPending = false; // `m_document` waits for the viewer's first resize to be shown
    QList<CodeField *> m_codeFields;
    bool m_dark = true;
};

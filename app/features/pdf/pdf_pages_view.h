#pragma once

#include <QtCore/QHash>
#include <QtGui/QImage>
#include <QtWidgets/QScrollArea>

class QPdfDocument;

// The pages of a PDF document one below the other, fitted to the width and drawn as they scroll
// into view (a long document is not rendered at once).
class PdfPagesView : public QScrollArea
{
    Q_OBJECT

public:
    explicit PdfPagesView(QPdfDocument *document, QWidget *parent = nullptr);

    // Lays the pages out again after the document changed.
    void reload();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    class Pages;
    friend class Pages;

    QRect pageRect(int page) const;
    QImage pageImage(int page, QSize size);

    QPdfDocument *m_document;
    Pages *m_pages;
    QHash<int, QImage> m_cache;
};

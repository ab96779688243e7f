#pragma once

#include "features/pdf/pdf_list_type.h"

#include <QtCore/QBuffer>
#include <QtCore/QPointer>
#include <QtWidgets/QWidget>
#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>

class LoadingIndicator;
class QLabel;
class QPdfDocument;
class QPrinter;
class PdfPagesView;
class QPushButton;
class QStackedWidget;

// Builds the document of one list and shows it: a progress indicator while it is made, then the
// pages (or the failure's text), with print and save-as-file actions below them.
class PdfExportBody : public QWidget
{
    Q_OBJECT

public:
    using Generate = std::function<QCoro::Task<QByteArray>(PdfListType, QStringList)>;

    PdfExportBody(PdfListType listType, QStringList arguments, Generate generate, QWidget *parent = nullptr);
    ~PdfExportBody() override;

    QString fileName() const { return m_fileName; }
    PdfListType listType() const { return m_listType; }
    const QByteArray &bytes() const { return m_bytes; }
    QPdfDocument *document() const { return m_document; }
    bool isLoading() const;
    QString errorText() const;

    void print();
    // Saves the document as a file the user chooses (the desktop's share).
    void share();

Q_SIGNALS:
    void finished();

private:
    QCoro::Task<> load();
    static QCoro::Task<> printOffThread(QPointer<PdfExportBody> self, std::shared_ptr<QPrinter> printer,
                                        QByteArray bytes);
    void showBytes(QByteArray bytes);
    void showError(const QString &text);

    PdfListType m_listType;
    QStringList m_arguments;
    Generate m_generate;
    QString m_fileName;
    QByteArray m_bytes;
    QBuffer m_buffer;
    QStackedWidget *m_stack;
    LoadingIndicator *m_loading;
    QLabel *m_error;
    QPdfDocument *m_document;
    PdfPagesView *m_view;
    QPushButton *m_printButton;
    QPushButton *m_shareButton;
    bool m_printing = false;
};

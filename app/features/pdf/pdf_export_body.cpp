/*
 * Drives one PDF preview widget from request to finished document. The constructor builds the
 * three stacked pages and starts load(), which awaits the generator and ends in showBytes() or
 * showError(). The bytes kept by showBytes() are the single source for the view, the printer and
 * the saved file. Work that outlives a call runs as a detached coroutine, which holds the widget
 * through a QPointer and tests it after waiting, since the widget may be gone by then.
 */
#include "features/pdf/pdf_export_body.h"

#include "core/common/clock.h"
#include "core/common/localization/localization.h"
#include "core/presentation/app/app_error_zone.h"
#include "core/presentation/theme/theme_holder.h"
#include "core/presentation/widgets/file_dialogs.h"
#include "core/presentation/widgets/loading_indicator.h"
#include "core/presentation/widgets/message_dialogs.h"
#include "core/presentation/widgets/ui_style.h"
#include "features/pdf/pdf_pages_view.h"
#include "features/pdf/pdf_printer.h"

#include <QtConcurrent/QtConcurrentRun>
#include <QtCore/QDir>
#include <QtCore/QSaveFile>
#include <QtPdf/QPdfDocument>
#include <QtPrintSupport/QPrintDialog>
#include <QtPrintSupport/QPrinter>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QStackedWidget>
#include <QtWidgets/QVBoxLayout>
#include <qcoro/qcorofuture.h>

namespace {

// The values double as indexes into m_stack, so they must match the order in which the pages are
// inserted.
enum Page { loadingPage, documentPage, errorPage };

// The colour is set only inside the callback given to ThemeHolder::follow, so the style sheet is
// rebuilt from the current accent colour each time that callback runs.
QPushButton *actionButton(const QString &title, QWidget *parent)
{
    auto *button = new QPushButton(title, parent);
    button->setMinimumHeight(36);
    ThemeHolder::follow(button, [button] {
        button->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: white; border: none;"
                                             " border-radius: 8px; padding: 6px 20px; font-weight: 600; }"
                                             "QPushButton:disabled { background: #B0B0B5; }")
                                  .arg(ui::appColors(button).accentColor.name()));
    });
    return button;
}

} // namespace

// Members are initialised in the order the header declares them: m_view takes m_document, so
// m_document has to stay declared before it.
PdfExportBody::PdfExportBody(PdfListType listType, QStringList arguments, Generate generate, QWidget *parent)
    : QWidget(parent)
    , m_listType(listType)
    , m_arguments(std::move(arguments))
    , m_generate(std::move(generate))
    , m_stack(new QStackedWidget(this))
    , m_loading(new LoadingIndicator(ui::appColors(this).accentColor))
    , m_error(new QLabel)
    , m_document(new QPdfDocument(this))
    , m_view(new PdfPagesView(m_document))
    , m_printButton(actionButton(translate(QStringLiteral("icon_print")), this))
    , m_shareButton(actionButton(translate(QStringLiteral("save_title")), this))
{
    // Building the name from the arguments can throw. The name without arguments is then used, so
    // bad arguments do not stop the widget from being built and load() can still show the failure.
    try {
        m_fileName = PdfListTypes::fileName(m_listType, m_arguments, Clock::now());
    } catch (const std::exception &) {
        m_fileName = PdfListTypes::fileName(m_listType, {}, Clock::now());
    }
    auto *loadingBox = new QWidget;
    auto *loadingLayout = new QVBoxLayout(loadingBox);
    loadingLayout->addStretch();
    loadingLayout->addWidget(m_loading, 0, Qt::AlignCenter);
    ThemeHolder::follow(m_loading, [this] { m_loading->setColor(ui::appColors(m_loading).accentColor); });
    loadingLayout->addStretch();
    m_error->setWordWrap(true);
    m_error->setAlignment(Qt::AlignCenter);
    m_error->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // QStackedWidget appends when an index is past its end, so the pages go in as 0, 1, 2.
    // Inserting errorPage (2) into an empty stack would give it index 0.
    m_stack->insertWidget(loadingPage, loadingBox);
    m_stack->insertWidget(documentPage, m_view);
    m_stack->insertWidget(errorPage, m_error);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_stack, 1);
    auto *bar = new QHBoxLayout;
    bar->setContentsMargins(16, 8, 16, 16);
    bar->addStretch();
    bar->addWidget(m_printButton);
    bar->addWidget(m_shareButton);
    bar->addStretch();
    layout->addLayout(bar);
    // Both actions stay off until showBytes() has a readable document.
    m_printButton->setEnabled(false);
    m_shareButton->setEnabled(false);
    connect(m_printButton, &QPushButton::clicked, this, &PdfExportBody::print);
    connect(m_shareButton, &QPushButton::clicked, this, &PdfExportBody::share);

    // load() comes last because a QCoro task starts running at once: without a generator it
    // reaches showError() before this constructor returns, and needs the finished stack and
    // buttons.
    m_stack->setCurrentIndex(loadingPage);
    AppErrorZone::runDetached(load());
}

PdfExportBody::~PdfExportBody()
{
    // m_buffer is a member and is destroyed before the child objects, m_document among them.
    // Closing the document first keeps it from holding a device that no longer exists.
    m_document->close();
}

bool PdfExportBody::isLoading() const
{
    return m_stack->currentIndex() == loadingPage;
}

QString PdfExportBody::errorText() const
{
    return m_stack->currentIndex() == errorPage ? m_error->text() : QString();
}

QCoro::Task<> PdfExportBody::load()
{
    QPointer<PdfExportBody> self(this);
    QByteArray bytes;
    // Separates success from failure after the try block, so that one check of the widget covers
    // both outcomes.
    bool made = false;
    try {
        if (!m_generate)
            throw std::runtime_error("The PDF export is not available");
        bytes = co_await m_generate(m_listType, m_arguments);
        made = true;
    } catch (const std::exception &error) {
        // The cause is for the log; the user reads the failure in the own language.
        qWarning("PDF export failed: %s", error.what());
    }
    // The members may be used again only after this check, as the widget can be deleted while the
    // generator runs.
    if (!self)
        co_return;
    if (made)
        showBytes(std::move(bytes));
    else
        showError(translate(QStringLiteral("pdf_not_made")));
    // Emitted after success and failure alike, once the final page is showing, so a listener can
    // read errorText() or bytes() directly.
    Q_EMIT finished();
}

void PdfExportBody::showBytes(QByteArray bytes)
{
    m_bytes = std::move(bytes);
    // QBuffer refuses new data while it is open, so it is closed before setData(). The document
    // reads from this buffer, which is why the buffer is a member and not a local.
    m_buffer.close();
    m_buffer.setData(m_bytes);
    m_buffer.open(QIODevice::ReadOnly);
    m_document->load(&m_buffer);
    if (m_document->status() == QPdfDocument::Status::Error) {
        showError(translate(QStringLiteral("pdf_not_read")));
        return;
    }
    m_view->reload();
    m_stack->setCurrentIndex(documentPage);
    m_printButton->setEnabled(true);
    m_shareButton->setEnabled(true);
}

void PdfExportBody::showError(const QString &text)
{
    m_error->setText(text);
    m_stack->setCurrentIndex(errorPage);
    m_printButton->setEnabled(false);
    m_shareButton->setEnabled(false);
}

void PdfExportBody::print()
{
    // Bytes that could not be read as a PDF stay in m_bytes, so the page count is tested as well.
    // m_printing blocks a second job while one is running.
    if (m_bytes.isEmpty() || m_document->pageCount() == 0 || m_printing)
        return;
    // Shared because the worker thread goes on using the printer after this method has returned.
    auto printer = std::make_shared<QPrinter>(QPrinter::HighResolution);
    printer->setDocName(m_fileName);
    printer->setPageSize(QPageSize(QPageSize::A4));
    // Full page puts the origin at the corner of the paper, as the document's pages bring their
    // own margins.
    printer->setFullPage(true);
    QPrintDialog dialog(printer.get(), this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    AppErrorZone::runDetached(printOffThread(this, std::move(printer), m_bytes));
}

// Static, with its own copies of the printer and bytes, so the print job can finish even if the
// widget is deleted meanwhile. The first part runs before the call returns, which sets m_printing
// in time for the next click.
QCoro::Task<> PdfExportBody::printOffThread(QPointer<PdfExportBody> self, std::shared_ptr<QPrinter> printer,
                                            QByteArray bytes)
{
    // The pages are rasterised at the printer's resolution: seconds of work, off the interface thread.
    self->m_printing = true;
    self->m_printButton->setEnabled(false);
    const PdfPrinter::Result result =
        co_await QtConcurrent::run([printer, bytes] { return PdfPrinter::print(bytes, *printer); });
    if (!self)
        co_return;
    self->m_printing = false;
    self->m_printButton->setEnabled(true);
    // Only running out of memory is reported here; other results end without a message.
    if (result == PdfPrinter::Result::outOfMemory)
        co_await showErrorDialog(self, translate(QStringLiteral("print_out_of_memory")),
                                 translate(QStringLiteral("export_error_title")));
}

void PdfExportBody::share()
{
    if (m_bytes.isEmpty())
        return;
    QPointer<PdfExportBody> self(this);
    // The pointer is passed as a parameter because parameters are copied into the coroutine's
    // frame. A capture would die with the temporary lambda at the first suspension.
    AppErrorZone::runDetached([](QPointer<PdfExportBody> self) -> QCoro::Task<> {
        const QString path =
            co_await FileDialogs::saveFile(self, QString(), self->m_fileName, QStringLiteral("PDF (*.pdf)"));
        // An empty path means that no file was chosen, which ends the action without a message.
        if (!self || path.isEmpty())
            co_return;
        // QSaveFile writes to a temporary file and replaces the target only in commit(), so a
        // failed write leaves an existing file as it was. A short write counts as failure too.
        QSaveFile file(path);
        if (file.open(QIODevice::WriteOnly) && file.write(self->m_bytes) == self->m_bytes.size() &&
            file.commit())
            co_return;
        co_await showErrorDialog(self,
                                 translate(QStringLiteral("file_not_written"),
                                           { { QStringLiteral("path"), QDir::toNativeSeparators(path) } }),
                                 translate(QStringLiteral("export_error_title")));
    }(self));
}

/*
 * Shared ground for the PDF tests: a seeded database, a PdfExportManager under a test clock, and
 * helpers that turn PDF bytes into something a test can compare. SetUp() extends the base fixture
 * with the timing repository, which the manager's timings need, and TearDown() takes it away
 * again. Tests either call use cases with sources() or go through pdf() and read the result with
 * pageCount() or textOf().
 */
#pragma once

#include "core/data/repository/timing_data_repository.h"
#include "features/pdf/pdf_export_manager.h"
#include "internal/pdf_wiring.h"
#include "support/project_lists_fixture.h"

#include <QtCore/QProcess>
#include <QtCore/QStandardPaths>
#include <QtCore/QTemporaryFile>
#include <QtPdf/QPdfDocument>

// The project lists' database with the timings registered and a PDF manager over the shell's
// sources.
class PdfTest : public ProjectListsTest
{
protected:
    void SetUp() override
    {
        ProjectListsTest::SetUp();
        repository<TimingRepository, TimingDataRepository>();
        manager = std::make_shared<PdfExportManager>([] {
            PdfExportSources sources = PdfWiring::sources();
            // Replaces the clock, so that words such as "Tomorrow" do not depend on the day the
            // tests run.
            sources.now = [] { return now(); };
            return sources;
        });
    }
    void TearDown() override
    {
        // Undone in reverse order of SetUp(), before the base takes down its own part.
        ServiceLocator::instance().unregister<TimingRepository>();
        ProjectListsTest::TearDown();
    }

    PdfExportSources sources() const
    {
        PdfExportSources result = PdfWiring::sources();
        result.now = [] { return now(); };
        return result;
    }

    void timing(const QString &parent, QVObjectType type, const QDateTime &start, const QDateTime &stop)
    {
        QVTiming value(parent, type, start);
        // The counter gives every timing of a test its own uuid, such as "timing-1" and then
        // "timing-2".
        value.uuid = QStringLiteral("timing-%1").arg(++timingCount);
        value.stopDate = stop;
        value.changedDate = start;
        testing_support::await(source->saveObject(value));
    }

    QByteArray pdf(PdfListType type, const QStringList &arguments = {})
    {
        return testing_support::await(manager->generatePdf(type, arguments));
    }

    static int pageCount(const QByteArray &bytes)
    {
        // Declared before the document, so it is destroyed after it and stays readable while the
        // document uses it.
        QBuffer buffer;
        buffer.setData(bytes);
        buffer.open(QIODevice::ReadOnly);
        QPdfDocument document;
        document.load(&buffer);
        // A document that cannot be loaded gives -1, which no expected page count matches.
        return document.status() == QPdfDocument::Status::Ready ? document.pageCount() : -1;
    }

    // The document's text in reading order, without the icon glyphs; empty lines dropped.
    static QStringList textOf(const QByteArray &bytes)
    {
        QTemporaryFile file;
        file.open();
        file.write(bytes);
        // Another process reads the file by name, so buffered bytes have to reach it first.
        file.flush();
        QProcess process;
        process.start(QStringLiteral("pdftotext"), { file.fileName(), QStringLiteral("-") });
        process.waitForFinished(30000);
        QStringList lines;
        for (QString line : QString::fromUtf8(process.readAllStandardOutput()).split(QLatin1Char('\n'))) {
            // Drops the private use range, where the icon glyphs live, and the form feed that
            // pdftotext puts between pages.
            line.remove(QRegularExpression(QStringLiteral("[\\x{E000}-\\x{F8FF}\\x{000C}]")));
            line = line.normalized(QString::NormalizationForm_KC).trimmed(); // the text font's ligatures
            if (!line.isEmpty())
                lines.append(line);
        }
        return lines;
    }

    static bool hasPdfToText()
    {
        return !QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty();
    }

    std::shared_ptr<PdfExportManager> manager;
    int timingCount = 0;
};

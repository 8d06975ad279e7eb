// Fuzz target for the page-file reader as the preview and the print job use
// it: any bytes must be refused cleanly, or give a page that is drawn (cells,
// borders, pictures, merges) onto an image without fault.
#include "guiapp.h"
#include "report/pagefile.h"
#include "report/printing.h"
#include "report/reporttable.h"

#include <QImage>
#include <QPainter>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::ensureGuiApplication("fuzz_pagefile");
    const QByteArray bytes = fuzz::inputBytes(data, size);
    report::TReportTable page;
    QString error;
    if (!report::ReadPageBytes(bytes, page, &error)) {
        if (error.isEmpty())
            std::abort();  // a refused page always says why
        return 0;
    }
    // A small image keeps each run short; the page is scaled into it as onto
    // a printer's page.
    QImage image(160, 226, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    const report::TableHeader& h = page.Header;
    report::RenderPage(painter, QSizeF(image.size()), page, QSize(h.PageWidthPx, h.PageHeightPx));
    return 0;
}

#pragma once
// What the report fuzz targets share: text measuring and drawing need fonts,
// so a headless application is made once, on the first input, and the
// input's bytes are handed on as a QByteArray. Header only, so that
// build.sh compiles each target as one file.
#include <QByteArray>
#include <QGuiApplication>

#include <cstddef>
#include <cstdint>

namespace fuzz {

inline void ensureGuiApplication(const char* programName) {
    if (QGuiApplication::instance())
        return;
    static int argc = 1;
    static QByteArray name(programName);
    static char* argv[] = {name.data(), nullptr};
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication* app = new QGuiApplication(argc, argv);
    (void)app;
}

inline QByteArray inputBytes(const std::uint8_t* data, std::size_t size) {
    return QByteArray(reinterpret_cast<const char*>(data), qsizetype(size));
}

}  // namespace fuzz

// Entry point of the widget tests: one QApplication (offscreen platform) for
// every GoogleTest case of the binary.
#include <QApplication>
#include <QTemporaryDir>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    // The toolkit keeps settings of its own (the file dialogs' history, …) in the
    // user's configuration: each test process gets a folder of its own, so tests
    // run side by side cannot see each other's, nor the user's.
    const QTemporaryDir configuration;
    if (configuration.isValid()) qputenv("XDG_CONFIG_HOME", configuration.path().toLocal8Bit());
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

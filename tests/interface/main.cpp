#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>

// The window tests run on the offscreen platform, with a private runtime folder, on a real
// QApplication. Its screens (outils/ecrans.json): a large one first, where windows keep their
// usual sizes, then a 1280×800 and a 1366×768 laptop screen.
int main(int argc, char* argv[]) {
    const QByteArray plateforme = qgetenv("QT_QPA_PLATFORM");
    if (plateforme.isEmpty() || plateforme == "offscreen")
        qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" HORALIS_ECRANS);
    QTemporaryDir execution;
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR"))
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(execution.path()));
    QApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

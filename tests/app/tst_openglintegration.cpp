#include <QtTest>

#include "app/openglintegration.h"

// What start-up leaves in QT_XCB_GL_INTEGRATION, the variable through which
// Qt's xcb platform chooses its OpenGL integration.
class TestOpenGlIntegration : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void userChoiceIsKept_data();
    void userChoiceIsKept();

private:
    bool wasSet = false;
    QByteArray original;
};

void TestOpenGlIntegration::init()
{
    wasSet = qEnvironmentVariableIsSet("QT_XCB_GL_INTEGRATION");
    original = qgetenv("QT_XCB_GL_INTEGRATION");
}

void TestOpenGlIntegration::cleanup()
{
    if (wasSet)
        qputenv("QT_XCB_GL_INTEGRATION", original);
    else
        qunsetenv("QT_XCB_GL_INTEGRATION");
}

void TestOpenGlIntegration::userChoiceIsKept_data()
{
    QTest::addColumn<bool>("userSetsIt");
    QTest::addColumn<QByteArray>("userValue");
    QTest::addColumn<QByteArray>("expected");

    QTest::newRow("not set: none") << false << QByteArray() << QByteArray("none");
    QTest::newRow("glx") << true << QByteArray("xcb_glx") << QByteArray("xcb_glx");
    QTest::newRow("egl") << true << QByteArray("xcb_egl") << QByteArray("xcb_egl");
    // Set but empty: Qt then picks its default integration, as the user asked.
    QTest::newRow("set empty") << true << QByteArray("") << QByteArray("");
}

void TestOpenGlIntegration::userChoiceIsKept()
{
    QFETCH(bool, userSetsIt);
    QFETCH(QByteArray, userValue);
    QFETCH(QByteArray, expected);

    if (userSetsIt)
        qputenv("QT_XCB_GL_INTEGRATION", userValue);
    else
        qunsetenv("QT_XCB_GL_INTEGRATION");

    turnOffUnusedOpenGl();

    QVERIFY(qEnvironmentVariableIsSet("QT_XCB_GL_INTEGRATION"));
    QCOMPARE(qgetenv("QT_XCB_GL_INTEGRATION"), expected);
}

QTEST_APPLESS_MAIN(TestOpenGlIntegration)
#include "tst_openglintegration.moc"

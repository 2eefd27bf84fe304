// The built-in copy of the icon that the windows fall back on.

#include <QImage>
#include <QTest>

class TIconResourceTest : public QObject {
    Q_OBJECT

private slots:
    void IsTheLargestRendering() {
        const QImage icon(QStringLiteral(FURWATCH_ICON_RESOURCE));
        QVERIFY2(!icon.isNull(), "the resource is missing or not a PNG");
        QCOMPARE(icon.size(), QSize(256, 256));
        QVERIFY(icon.hasAlphaChannel());
        // Drawn, not blank: the corner is clear and the paw's pad is not.
        QCOMPARE(qAlpha(icon.pixel(0, 0)), 0);
        QCOMPARE(qAlpha(icon.pixel(64, 180)), 255);
    }
};

QTEST_GUILESS_MAIN(TIconResourceTest)
#include "icon_resource_test.moc"

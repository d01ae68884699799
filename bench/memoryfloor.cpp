// The floor of bench_memory: the least a Qt Widgets program with one window and one list
// view maps and takes, started and measured the same way as the program.
#include <QApplication>
#include <QListView>
#include <QStringListModel>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QStringList rows;
    for (int i = 0; i < 50; ++i)
        rows << QStringLiteral("row %1").arg(i);
    QStringListModel model(rows);
    QListView view;
    view.setModel(&model);
    view.setWindowTitle(QStringLiteral("memory floor"));
    view.resize(1000, 720);
    view.show();
    return app.exec();
}

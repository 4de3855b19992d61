// bare-window: the yardstick for the calculator's start-up. The same controls
// with the same captions, geometry and font, written directly against Qt
// Widgets: no platform layer, no stored layout, no price model, no icon. The
// price box shows the calculator's first price as a fixed text.

#include <QApplication>
#include <QFile>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QScreen>
#include <QWidget>

#include <initializer_list>

namespace {

// The calculator's Tahoma comes from the same files, registered the same way.
void RegisterTahoma() {
    for (const char* path :
         {"/usr/share/wine/fonts/tahoma.ttf", "/usr/share/wine/fonts/tahomabd.ttf"}) {
        if (QFile::exists(QString::fromLatin1(path))) {
            QFontDatabase::addApplicationFont(QString::fromLatin1(path));
        }
    }
}

// One column of radio buttons spread over the box below its caption, as the
// calculator lays them out.
QRadioButton* RadioBox(QWidget* parent, const char* caption, QRect bounds,
                       std::initializer_list<const char*> items, int checked) {
    auto* box = new QGroupBox(QString::fromUtf8(caption), parent);
    box->setGeometry(bounds);
    const int top = QFontMetrics(box->font()).height() + 2;
    const int rowHeight = (bounds.height() - top - 4) / static_cast<int>(items.size());
    QRadioButton* selected = nullptr;
    int y = top;
    int index = 0;
    for (const char* item : items) {
        auto* button = new QRadioButton(QString::fromUtf8(item), box);
        button->setGeometry(8, y, bounds.width() - 10, rowHeight);
        if (index++ == checked) {
            button->setChecked(true);
            selected = button;
        }
        y += rowHeight;
    }
    return selected;
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    RegisterTahoma();

    QWidget window;
    window.setWindowTitle(QString::fromUtf8("Калькулятор плакатов на заказ"));
    QFont font(QStringLiteral("Tahoma"));
    font.setPixelSize(11);
    window.setFont(font);
    window.setFixedSize(317, 310);

    QRadioButton* first = RadioBox(
        &window, " МАТЕРИАЛ ИЗГОТОВЛЕНИЯ ", {8, 8, 233, 161},
        {"Бумага с ламинацией", "Самоклеющаяся пленка", "Самоклеющаяся пленка с ламинацией",
         "Пластик (2мм) с ламинацией", "Банерная ткань с 4 люверсами", "Банер на деревянной раме"},
        0);
    RadioBox(&window, " ФОРМАТ ", {247, 8, 66, 113}, {"А4", "А3", "А2", "А1", "А0"}, 2);

    auto* priceLabel = new QLabel(QString::fromUtf8("Цена"), &window);
    priceLabel->setGeometry(247, 132, 26, 13);
    auto* price = new QLineEdit(QStringLiteral("125"), &window);
    price->setGeometry(247, 148, 66, 21);
    price->setReadOnly(true);

    auto* links = new QGroupBox(QString::fromUtf8(" ПОЛЕЗНЫЕ ССЫЛКИ "), &window);
    links->setGeometry(8, 175, 305, 130);
    struct Link {
        const char* caption;
        int top, width;
    };
    for (const Link& link :
         {Link{"Разработка плакатов", 17, 110}, Link{"Изготовление плакатов", 36, 122},
          Link{"Прайс-лист [бланк-заявка]", 55, 137}, Link{"Каталог плакатов [pdf]", 74, 120},
          Link{"Рамки и перекидные для плакатов", 93, 178}, Link{"Интернет-магазин", 112, 93}}) {
        auto* label = new QLabel(QString::fromUtf8(link.caption), links);
        label->setGeometry(10, link.top, link.width, 13);
        label->setCursor(Qt::PointingHandCursor);
    }

    QRect frame(QPoint(), window.size());
    frame.moveCenter(QGuiApplication::primaryScreen()->availableVirtualGeometry().center());
    window.move(frame.topLeft());
    window.show();
    first->setFocus();
    return QApplication::exec();
}

#include "Unit1.h"

#include "LinkPanel.h"
#include "Unit1Layout.h"

using namespace platform;

TForm1* Form1 = nullptr;

const layout::Published& TForm1::PublishedMembers() {
    using layout::Field;
    using layout::Method;
    static constexpr layout::PublishedField fields[] = {
        Field<&TForm1::RadioGroup1>("RadioGroup1"),
        Field<&TForm1::RadioGroup2>("RadioGroup2"),
        Field<&TForm1::LabeledEdit1>("LabeledEdit1"),
        Field<&TForm1::GroupBox1>("GroupBox1"),
        Field<&TForm1::Label1>("Label1"),
        Field<&TForm1::Label2>("Label2"),
        Field<&TForm1::Label3>("Label3"),
        Field<&TForm1::Label4>("Label4"),
        Field<&TForm1::Label5>("Label5"),
        Field<&TForm1::Label6>("Label6"),
    };
    static constexpr layout::PublishedMethod methods[] = {
        Method<&TForm1::FormCreate>("FormCreate"),
        Method<&TForm1::RadioGroup1Click>("RadioGroup1Click"),
        Method<&TForm1::RadioGroup2Click>("RadioGroup2Click"),
        Method<&TForm1::Label1MouseEnter>("Label1MouseEnter"),
        Method<&TForm1::Label1MouseLeave>("Label1MouseLeave"),
        Method<&TForm1::Label1Click>("Label1Click"),
        Method<&TForm1::Label2Click>("Label2Click"),
        Method<&TForm1::Label3Click>("Label3Click"),
        Method<&TForm1::Label4Click>("Label4Click"),
        Method<&TForm1::Label5Click>("Label5Click"),
        Method<&TForm1::Label6Click>("Label6Click"),
    };
    static const layout::Published published{fields, methods};
    return published;
}

TForm1::TForm1(TComponent* Owner)
    : TForm(Owner), RadioGroup1(nullptr), RadioGroup2(nullptr), LabeledEdit1(nullptr),
      GroupBox1(nullptr), Label1(nullptr), Label2(nullptr), Label3(nullptr), Label4(nullptr),
      Label5(nullptr), Label6(nullptr) {
    LoadLayout(Unit1Layout, PublishedMembers(), &Unit1TouchLayout);
    ShowLinkAddresses(*this);
    pricing::BindWindow(this);
}

TForm1::~TForm1() {
    pricing::BindWindow(nullptr);
}

void TForm1::FormCreate(TObject*) {
    RadioGroup1Click(this);
    RadioGroup2Click(this);
}

void TForm1::RadioGroup1Click(TObject*) {
    pricing::SelectMaterial(RadioGroup1->ItemIndex());
}

void TForm1::RadioGroup2Click(TObject*) {
    pricing::SelectFormat(RadioGroup2->ItemIndex());
}

int TForm1::MaterialPosition() const {
    return RadioGroup1->ItemIndex();
}

int TForm1::FormatPosition() const {
    return RadioGroup2->ItemIndex();
}

void TForm1::SetPriceText(const std::string& text) {
    LabeledEdit1->SetText(text);
}

void TForm1::Label1MouseEnter(TObject* Sender) {
    TFont& font = static_cast<TLabel*>(Sender)->Font();
    font.SetColor(clBlue);
    font.SetStyle(font.Style() + fsUnderline);
}

void TForm1::Label1MouseLeave(TObject* Sender) {
    TFont& font = static_cast<TLabel*>(Sender)->Font();
    font.SetColor(clBlack);
    font.SetStyle(font.Style() - fsUnderline);
}

void TForm1::Label1Click(TObject*) {
    OpenLink(0);
}
void TForm1::Label2Click(TObject*) {
    OpenLink(1);
}
void TForm1::Label3Click(TObject*) {
    OpenLink(2);
}
void TForm1::Label4Click(TObject*) {
    OpenLink(3);
}
void TForm1::Label5Click(TObject*) {
    OpenLink(4);
}
void TForm1::Label6Click(TObject*) {
    OpenLink(5);
}

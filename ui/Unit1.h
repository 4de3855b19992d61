#pragma once

// The calculator's one window: the material and format lists, the price box
// and the frame of shop links.

#include "Controls.h"
#include "Forms.h"
#include "PriceModel.h"

using platform::TComponent;
using platform::TObject;

class TForm1 : public platform::TForm, private pricing::PriceWindow {
public:
    explicit TForm1(TComponent* Owner);
    ~TForm1() override;

    // Bound by name from the stored layout.
    platform::TRadioGroup* RadioGroup1;
    platform::TRadioGroup* RadioGroup2;
    platform::TLabeledEdit* LabeledEdit1;
    platform::TGroupBox* GroupBox1;
    platform::TLabel* Label1;
    platform::TLabel* Label2;
    platform::TLabel* Label3;
    platform::TLabel* Label4;
    platform::TLabel* Label5;
    platform::TLabel* Label6;

    void FormCreate(TObject* Sender);
    void RadioGroup1Click(TObject* Sender);
    void RadioGroup2Click(TObject* Sender);
    void Label1MouseEnter(TObject* Sender);
    void Label1MouseLeave(TObject* Sender);
    void Label1Click(TObject* Sender);
    void Label2Click(TObject* Sender);
    void Label3Click(TObject* Sender);
    void Label4Click(TObject* Sender);
    void Label5Click(TObject* Sender);
    void Label6Click(TObject* Sender);

    // The fields and handlers the stored layout may name.
    static const platform::layout::Published& PublishedMembers();

private:
    int MaterialPosition() const override;
    int FormatPosition() const override;
    void SetPriceText(const std::string& text) override;
};

extern TForm1* Form1;

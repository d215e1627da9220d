#pragma once
// ScrollableCell: the base of a cell of a ScrollableAreaController list. The list hands each
// cell an opaque data item (an empty std::any is "no data") and its index; a subclass draws it
// in ConfigureCellData. With `deactivateIfNull` (the default) a cell without data is hidden.
//
// OnInit is for subclasses to call when their object is created: it looks up the scene's
// CurrencyAniCtrl once (null when the scene has none). Main thread only.

#include <any>

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

class ScrollableAreaController;
class CurrencyAniCtrl;

class ScrollableCell : public km::Component {
public:
    km::Handle<ScrollableAreaController> controller;
    std::any dataObject;
    int dataIndex = 0;
    float cellHeight = 0.0f;
    float cellWidth = 0.0f;
    bool deactivateIfNull = true;
    km::Handle<ScrollableCell> parentCell;
    km::Handle<CurrencyAniCtrl> currencyAniCtrl;

    const std::any& DataObject() const { return dataObject; }
    void DataObject(std::any data) { dataObject = std::move(data); }
    int DataIndex() const { return dataIndex; }

    void OnInit();
    // Stores what the list hands over; with deactivateIfNull the object is active exactly when
    // `data` holds a value.
    virtual void Init(ScrollableAreaController* owner, std::any data, int index, float height, float width,
                      ScrollableCell* parent);
    // Draws dataObject; nothing in the base.
    virtual void ConfigureCellData() {}
    void ConfigureCell() { ConfigureCellData(); }
};

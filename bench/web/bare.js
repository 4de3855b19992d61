// The bare page's whole program (bare.html): the price of the checked
// material and format from the shop's list, when the page starts (a choice
// made before is priced then) and after every change.
(function () {
  'use strict';

  var prices = [
    ['69', '88', '125', '200', 'НЕТ'],
    ['88', '125', '200', '350', '650'],
    ['106', '162', '275', '500', '950'],
    ['138', '225', '400', '750', '1450'],
    ['156', '212', '325', '550', '1000'],
    ['294', '388', '575', '950', '1700'],
  ];
  var box = document.getElementById('price');

  function checked(name) {
    var items = document.getElementsByName(name);
    for (var i = 0; i < items.length; ++i) {
      if (items[i].checked) {
        return i;
      }
    }
    return 0;
  }

  function price() {
    box.value = prices[checked('m')][checked('f')];
  }

  document.addEventListener('change', price);
  price();
})();

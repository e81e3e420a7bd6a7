// Names of capitals shared by make-cities.mjs and make-targets.mjs.

// Capitals renamed after the GeoNames snapshot was taken: "country code:GeoNames name" -> current name.
// checkCapitalNames() finds new cases: every capital (PPLC) of a UN member must carry the name
// world-countries gives its capital, a spelling of it listed in CAPITAL_SPELLINGS, or a rename from here.
export const CAPITAL_RENAMES = new Map([['KZ:Nur-Sultan', 'Astana']]);
// Same capital, another spelling or another seat of government (GeoNames name -> world-countries name).
export const CAPITAL_SPELLINGS = new Map([
    ['AG:Saint John’s', "Saint John's"],
    ['FM:Palikir - National Government Center', 'Palikir'],
    ['GD:Saint George\'s', "St. George's"],
    ['IS:Reykjavík', 'Reykjavik'],
    ['KI:Tarawa', 'South Tarawa'],
    ['MD:Chisinau', 'Chișinău'],
    ['MV:Male', 'Malé'],
    ['MM:Nay Pyi Taw', 'Naypyidaw'],
    ['PA:Panamá', 'Panama City'],
    ['SM:San Marino', 'City of San Marino'],
    ['SZ:Mbabane', 'Lobamba'],
    ['TO:Nuku‘alofa', "Nuku'alofa"],
    ['US:Washington, D.C.', 'Washington D.C.'],
    ['VU:Port-Vila', 'Port Vila'],
    ['YE:Sanaa', "Sana'a"],
]);

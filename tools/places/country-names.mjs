// Country names in the game's languages: English from world-countries (the name the target ids and keys
// are made from), the others from i18n-iso-countries. German, Dutch and Russian list the official name
// first and the everyday one second, so those take the second; the others take the first.
// FIXES holds the entries that are wrong in that package or not the name a player knows: an abbreviation
// (ЦАР), an official long form (Saint-Siège), a wrong capital letter, or, in Portuguese, the two Congos
// swapped.
import { createRequire } from 'node:module';

const require = createRequire(import.meta.url);
const countries = require('i18n-iso-countries');

export const LANGUAGES = ['en', 'fr', 'es', 'de', 'pt', 'it', 'nl', 'ru'];
const EVERYDAY_SECOND = new Set(['de', 'nl', 'ru']);
for (const lang of LANGUAGES) countries.registerLocale(require(`i18n-iso-countries/langs/${lang}.json`));

const FIXES = {
    fr: {
        AE: 'Émirats arabes unis', BN: 'Brunei', CF: 'République centrafricaine', CI: "Côte d'Ivoire",
        CZ: 'Tchéquie', DO: 'République dominicaine', SA: 'Arabie saoudite', SZ: 'Eswatini', TL: 'Timor oriental',
        TZ: 'Tanzanie',
        US: 'États-Unis', VA: 'Vatican',
    },
    es: {
        BJ: 'Benín', BN: 'Brunéi', CD: 'República Democrática del Congo', CZ: 'Chequia', GW: 'Guinea-Bisáu',
        IQ: 'Irak', KN: 'San Cristóbal y Nieves', KP: 'Corea del Norte', KR: 'Corea del Sur', LA: 'Laos',
        SY: 'Siria', TL: 'Timor Oriental', VA: 'Ciudad del Vaticano',
    },
    de: { BN: 'Brunei', CD: 'Demokratische Republik Kongo', PS: 'Palästina', SY: 'Syrien' },
    pt: {
        CD: 'República Democrática do Congo', CG: 'República do Congo', MM: 'Myanmar', PS: 'Palestina',
        VA: 'Vaticano',
    },
    it: { FM: 'Micronesia', MM: 'Birmania', PA: 'Panama', PS: 'Palestina', US: 'Stati Uniti' },
    nl: { GN: 'Guinee', SA: 'Saoedi-Arabië', TL: 'Oost-Timor' },
    ru: {
        AE: 'Объединённые Арабские Эмираты', CF: 'Центральноафриканская Республика', CN: 'Китай',
        KP: 'Северная Корея', KR: 'Южная Корея', PS: 'Палестина', ZA: 'Южно-Африканская Республика',
    },
};

// { en, fr, es, ... } for one world-countries record.
export function countryNames(country) {
    const names = { en: country.name.common };
    for (const lang of LANGUAGES.slice(1)) {
        const fixed = FIXES[lang][country.cca2];
        const listed = countries.getName(country.cca2, lang, { select: 'all' }) ?? [];
        const name = fixed ?? (EVERYDAY_SECOND.has(lang) ? listed[1] ?? listed[0] : listed[0]);
        if (!name) throw new Error(`no ${lang} name for ${country.cca2}`);
        names[lang] = name;
    }
    return names;
}

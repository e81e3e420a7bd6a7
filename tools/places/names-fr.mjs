// French names of cities and capitals whose French form differs from the English one. Others keep the
// English (GeoNames) form in French too.
export const CITY_FR = new Map(Object.entries({
  'London': 'Londres', 'Beijing': 'Pékin', 'Moscow': 'Moscou', 'Warsaw': 'Varsovie', 'Cairo': 'Le Caire',
  'Lisbon': 'Lisbonne', 'Vienna': 'Vienne', 'Athens': 'Athènes', 'Copenhagen': 'Copenhague',
  'Brussels': 'Bruxelles', 'Havana': 'La Havane', 'Mexico City': 'Mexico', 'Bucharest': 'Bucarest',
  'Kyiv': 'Kiev', 'Bern': 'Berne', 'Algiers': 'Alger', 'Addis Ababa': 'Addis-Abeba',
  'Seoul': 'Séoul', 'Tehran': 'Téhéran', 'Baghdad': 'Bagdad', 'Damascus': 'Damas', 'Beirut': 'Beyrouth',
  'Jerusalem': 'Jérusalem', 'Riyadh': 'Riyad', 'Kuwait City': 'Koweït', 'Muscat': 'Mascate', "Sana'a": 'Sanaa',
  'Kabul': 'Kaboul', 'Kathmandu': 'Katmandou', 'Manila': 'Manille', 'Panama City': 'Panama',
  'Guatemala City': 'Guatemala', 'Mogadishu': 'Mogadiscio', 'Ulan Bator': 'Oulan-Bator', 'Valletta': 'La Valette',
  'Nicosia': 'Nicosie', 'Tbilisi': 'Tbilissi', 'Yerevan': 'Erevan', 'Baku': 'Bakou', 'Tashkent': 'Tachkent',
  'Port Louis': 'Port-Louis', 'Saint Petersburg': 'Saint-Pétersbourg', 'Barcelona': 'Barcelone',
  'New York City': 'New York', 'Mumbai': 'Bombay', 'Kolkata': 'Calcutta',
  'Chennai': 'Madras', 'Milan': 'Milan', 'Munich': 'Munich',
  'Hamburg': 'Hambourg', 'Brasília': 'Brasilia', 'Bogotá': 'Bogota',
  'Asunción': 'Asuncion', 'Tunis': 'Tunis', 'Tripoli': 'Tripoli', 'Khartoum': 'Khartoum',
  'Cape Town': 'Le Cap', 'Dhaka': 'Dacca', 'Kuala Lumpur': 'Kuala Lumpur', 'Taipei': 'Taipei',
  'Dushanbe': 'Douchanbé', 'Bishkek': 'Bichkek', 'Ashgabat': 'Achgabat',
  'Chișinău': 'Chișinău', 'Belgrade': 'Belgrade', 'Ljubljana': 'Ljubljana', 'Vilnius': 'Vilnius',
  'Reykjavik': 'Reykjavik', 'Port of Spain': "Port-d'Espagne", 'Saint John\'s': "Saint John's",
  'Washington': 'Washington', 'Canberra': 'Canberra', 'Wellington': 'Wellington', 'Hanoi': 'Hanoï',
  'Pyongyang': 'Pyongyang', 'Montevideo': 'Montevideo', 'Quito': 'Quito', 'Caracas': 'Caracas',
  'Abu Dhabi': 'Abou Dabi', 'Amman': 'Amman', 'Ankara': 'Ankara', 'Doha': 'Doha', 'Manama': 'Manama',
  'Dakar': 'Dakar', 'Accra': 'Accra', 'Abuja': 'Abuja', 'Luanda': 'Luanda', 'Rabat': 'Rabat',
  'Alexandria': 'Alexandrie', 'Guangzhou': 'Canton', 'Chongqing': 'Chongqing',
  'Philadelphia': 'Philadelphie', 'São Paulo': 'São Paulo', 'Rio de Janeiro': 'Rio de Janeiro',
  'Istanbul': 'Istanbul', 'Lahore': 'Lahore', 'Delhi': 'Delhi', 'Bangkok': 'Bangkok', 'Jakarta': 'Jakarta',
}));

// French names of the US states that differ from the English ones.
export const STATE_FR = new Map(Object.entries({
  California: 'Californie', Florida: 'Floride', Georgia: 'Géorgie', 'North Carolina': 'Caroline du Nord',
  'South Carolina': 'Caroline du Sud', 'North Dakota': 'Dakota du Nord', 'South Dakota': 'Dakota du Sud',
  Louisiana: 'Louisiane', Pennsylvania: 'Pennsylvanie', Virginia: 'Virginie', 'West Virginia': 'Virginie-Occidentale',
  'New Mexico': 'Nouveau-Mexique', Hawaii: 'Hawaï', Missouri: 'Missouri', Tennessee: 'Tennessee',
}));

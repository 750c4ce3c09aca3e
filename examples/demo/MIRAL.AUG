S08010000 Lughnasa; Feast of the god Lugh, a 30 day Celtic feast centers on this day
H08010000 Discovery Day in Trinidad and Tobago
H08010000 Emancipation Day in Granada
H08010000 Founding of Asuncion in Paraguay
H08010000 Freedom Day in Guyana
H08010000 National Day in Switzerland
H08010000 National Holidays (5 days) in El Salvador
H08010000 Parent's Day in Zaire
I08010000 Lugnasad / Lughnasada / Lunasa - Gaelic summer "games of Lug" (sun-god)
B08011819 Herman Melville born
S08011971 The Concert for Bangla Desh takes place at Madison Square Garden
H08020000 Our Lady of Los Angeles in Costa Rica
I08020000 Lady Godiva Day
S08021934 Hitler becomes the Fuehrer of Germany
D08021978 Carlos Chavez dies in the Coyoacan suburb of Mexico City
H08030000 Independence Day in Jamaica and Niger
H08030000 Massacre of the Pidjiguiti in Guinea-Bissau
H08030000 Memorial Day of Archbishop Makarios in Cyprus
S08031492 Columbus sets sail for Cathay
S08031958 USS Nautilus crosses under north polar ice cap
D08031966 Lenny Bruce dies of a morphine overdose
H08040000 Freedom Day in Guyana
I08040000 Loch mo Naire
S08041892 Axe murder of Andrew and Abbey Borden
B08041910 William Howard Schuman is born in the Bronx, New York
S08041914 Britain declares war on Germany starting World War I
S08041964 Bombing of N. Vietnam begins
S08041966 John Lennon points out that "the Beatles are more popular than Jesus"
H08050000 Homeland thankfulness day in Croatia
B08050000 Guillaume Dufay is born near Brussels, 1397 (date uncertain)
I08050000 3rd Cross-Quarter Day
D08051895 Friedrich Engels died
S08051962 Nelson Mandela is jailed
S08060000 Caricom in Barbados
H08060000 Bank Holiday in British Columbia, Fiji, Iceland, Ireland, Ontario
H08060000 Emancipation Day in Bahamas
H08060000 Independence Day in Bolivia
S08061890 Cy Young pitches first game
B08061943 Jonathan B. Postel is born in Altadena, California
S08061945 Atomic bomb dropped on Hiroshima
D08062002 Edsger Wybe Dijkstra died after a long struggle with cancer
H08070000 Battle of Boyaca in Colombia
S08071888 Jack the Ripper makes his first kill
S08081914 Montenegro declares war on Germany
B08081937 Dustin Hoffman born in Los Angeles
S08081945 Atomic bomb dropped on Nagasaki
S08081963 The Great Train Robbery -- $7,368,000
S08081974 Richard Nixon resigns the US presidency
S08090000 Persia defeats Spartan King Leonidas at Thermopylae, 480 BC
H08090000 National Day in Singapore
H08090000 National Women's Day in South Africa
S08091842 US/Canada border defined in the Webster-Ashburton Treaty
S08091945 Atomic bomb dropped on Nagasaki
S08091965 Singapore secedes from Malaysia
S08091969 Helter Skelter... the Charles Manson murders take place
D08091975 Dmitri Shostakovich dies of lung cancer in Moscow, Russia
H08100000 Independence Day in Ecuador
I08100000 Puck Faire
S08101833 Chicago incorporated as a village of 300 people
B08101865 Alexander Glazunov is born in St. Petersburg, Russia
B08101947 Ian Anderson (Jethro Tull) is born in Edinburgh, Scotland
S08101977 US and Panama agree to transfer the canal in the year 2000
S08102006 Major terrorist plot to destroy aircraft disrupted by Scotland Yard
S08110000 Dog days end
S08110000 Perseid meteor shower (look north; three days)
H08110000 Heroes Day (2 days) in Zimbabwe
H08110000 Independence Day in Chad
H08110000 King Hussein's Accession to the Throne in Jordan
S08111954 France Ends War in Indochina
S08120000 Cleopatra commits suicide, 30BC
H08120000 Queen Sirikit's Birthday and Mother's Day in Thailand
D08121612 Giovanni Gabrieli dies due to a kidney stone
B08121696 Maurice Greene is born in London
D08121928 Leos Janacek dies in Ostrava, Czechoslovakia
S08121955 Thomas Mann's Death
S08121972 Last US ground troops out of Vietnam
S08121977 First test flight of Space Shuttle "Enterprise" from 747
H08130000 Proclamation of Independence in Central African Republic
H08130000 Women's Day in Tunisia
B08131860 Annie Oakley born
S08131876 The Bayreuth Festspielhaus opens with the first complete performance of Wagner's "Ring Cycle"
B08131879 John Ireland is born
B08131899 Alfred Hitchcock born
D08131912 Jules Emile Frederic Massenet dies
B08131926 Fidel Castro born
S08131934 Li'l Abner debut
B08131951 Dan Fogelberg is born in Peoria, Illinois
S08131961 Berlin wall erected
H08140000 Independence Day in Pakistan
H08140000 Waddi Dhahab in Morocco
I08140000 Day of the Burryma
S08141893 France introduces motor vehicle registration
S08141935 Social Security begins in US
S08141954 First Unix-based mallet created
S08141981 IBM PC announced
I08150000 Assumption of the Blessed Virgin Mary
H08150000 Founding of Ascuncion in Paraguay
H08150000 Independence Day in India
H08150000 Liberation Day in South Korea
H08150000 National Day in Congo
H08150000 Santa Maria in Malta
H081500006Admission Day in Hawaii, 1959 (3rd Friday)
S08151635 Hurricane hits Plymouth Plantation
B08151890 Jacques Ibert is born
H08151945 VJ Day
S08151947 Gandhi's movement obtains independence for Pakistan and India
S08151962 Beatles replace drummer Pete Best with Richard Starkey
S08151965 The Beatles play Shea Stadium in New York
S08151969 Woodstock Festival, Max Yasgur's farm
H08160000 Bennington Battle Day in Vermont
H08160000 Independence Days (3 days) in Gabon
H08160000 Restoration Day in Dominican Republic
H081600006Admission Day in Hawaii, 1959 (3rd Friday)
S08161898 Roller Coaster patented
D08161977 Elvis Presley [allegedly] dies at Graceland
H08170000 Anniversary of the Death of General San Martin in Argentina
H08170000 Independence Day in Indonesia
H081700006Admission Day in Hawaii, 1959 (3rd Friday)
I08170000 Odin's Ordeal
S08171891 First public bath opened in N.Y.
B08171892 Mae West born
S08171945 Indonesian Declaration of Independence
D08171981 Robert Russell Bennett dies
S08180000 Anti-Cigarette League of America formed
H081800006Admission Day in Hawaii, 1959 (3rd Friday)
B08181750 Antonio Salieri is born in Legnago, Italy
B08181774 Meriwether Lewis born
S08182005 Power blackout on Java, Indonesia, affects almost 100 million people
H08190000 Independence Day in Afghanistan
H081900006Admission Day in Hawaii, 1959 (3rd Friday)
S08191856 Gail Borden patents condensed milk
B08191881 George Enescu is born in Leveni, Romania
S08191960 Air Force cargo plane snares payload from Discoverer 14 spy satellite, marking start of practical military reconnaissance from space
H08200000 Constitution Day in Hungary
H082000006Admission Day in Hawaii, 1959 (3rd Friday)
S08201920 First commercial radio station airs in Detroit, Michigan
D08201940 Leon Trotsky assassinated
H082100006Admission Day in Hawaii, 1959 (3rd Friday)
S08211911 Louvre employee steals the "Mona Lisa"
B08211920 Christopher Robin Milne born
B08211921 Winnie-the-Pooh (Edward Bear) born (given to Christopher Robin Milne)
B08211952 Joe Strummer (The Clash), born John Mellor in Ankara, Turkey
S08220000 Death of King Richard III, 1485, Last of the Plantagenets
S08220565 St. Columbia reports seeing monster in Loch Ness
B08221862 Claude Debussy is born in Yvelines, France
S08221963 CDC 6600 introduced
S08221963 Joe Walker sets X-15 all time altitude mark (67 miles)
H08230000 Liberation Days (2 days) in Romania
I08230000 Feast of Ilmatar
B08231912 Gene Kelly born
D08231927 Sacco and Vanzetti executed
B08231946 Keith Moon is born in London, England
S08231957 DEC founded
H08240000 National Flag Day in Liberia
S08241814 British troops burn Washington
S08241960 -126.9 F at Vostok, Antarctica
S08241969 "Alice's Restaurant" premieres in New York and Los Angeles
D08241985 Paul Creston dies
H08250000 Constitution Day in Paraguay
H08250000 Independence Day in Uruguay
H082500002Bank Holiday in England and Wales
B08251918 Leonard Bernstein is born in Lawrence, Massachusetts
S08251944 General de Gaulle leads French forces into Paris
H08260000 Susan B. Anthony Day in Massachusetts
H082600002Bank Holiday in England and Wales
S08261920 19th amendment of US constitution gives women the vote
S08261920 Women get the vote
D08261958 Ralph Vaughan Williams dies
S08261970 Jimi Hendrix gives his last performance at the Isle of Wight
S08261970 Jimi Hendrix's Electric Ladyland Studios opens in New York
H082700002Bank Holiday in England and Wales
H08270000 Liberation Day in Hong Kong
D08271521 Josquin Des Prez dies in Conde
S08271883 Krakatoa, Java explodes with a force of 1,300 megatons
B08271908 Lyndon B. Johnson born
S08271912 "Tarzan of the Apes" published
H082800002Bank Holiday in England and Wales
H08280000 Heroes Day in Philippines
I08280000 Frey Faxi
S08281609 Henry Hudson discovers Delaware Bay
S08281963 Martin Luther King leads over 200,000 in civil rights rally in Washington, DC
B08290000 Oliver Wendell Holmes born, 1809, physician & father of the jurist
S08290000 Star in Cygnus goes nova and becomes 4th brightest in sky, 1975; Nova Cygni 1975.
H082900002Bank Holiday in England and Wales
I08290000 Festival of Urda
S08291831 Michael Faraday discovers electromagnetic induction
B08291958 Michael Joseph Jackson is born in Gary, Indiana
S08300000 St. Rose of Lima in Peru
H083000002Bank Holiday in England and Wales
H08300000 Huey P. Long Day in Louisiana
H08300000 Victory Day in Turkey
S08301842 75 cents a pound tariff set on opium
B08301907 John W. Mauchly born
S08301960 Japan Stationery Co. sells first felt-tipped pen
S08301963 Washington-to-Moscow hot line connected
H083100002Bank Holiday in England and Wales
H08310000 Independence Day (Merdeka) in Malaysia
H08310000 Independence Day in Trinidad and Tobago
H08310000 Pashtunistan Day in Afghanistan
S08311888 Mary Anne Nichols becomes Jack the Ripper's first victim
S08311926 Non-aggression pact signed by USSR and Afghanistan
S08311957 Federation of Malaya gains independence from Great Britain
B08311980 Independent union "Solidarnosc" born, Gdansk
S08311983 269 people killed after Korean Airlines 747 shot down by USSR
